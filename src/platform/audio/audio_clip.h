#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/asset.h"

namespace platform {

// A sound: PCM samples, mono or stereo, interleaved, as floats from -1 to 1. Loaded from a WAV
// file under assets/sounds/ or synthesised by name ("generated:engine", "generated:skid",
// "generated:coin", "generated:checkpoint", "generated:click", "generated:jingle",
// "generated:music", "generated:tick", "generated:swoosh", "generated:crash", "generated:fanfare",
// "generated:boost" and the levels' tunes "generated:music_rural" and so on, see synthesizeSound).
class AudioClip final : public Asset {
public:
    static constexpr const char* kAssetKind = "audio";

    int32_t channels = 1;        // 1 mono, 2 stereo
    int32_t sampleRate = 44100;  // frames per second
    std::vector<float> samples;  // channels per frame, interleaved

    int64_t frameCount() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
    // Seconds.
    float length() const {
        return sampleRate > 0 ? static_cast<float>(static_cast<double>(frameCount()) / sampleRate) : 0.0f;
    }
    // A name for messages: the path, or the generated name.
    std::string name;
};

// Reads WAV bytes: PCM of 8, 16, 24 or 32 bits or 32-bit float, one or two channels. False, with
// the reason in `error`, for anything else.
bool decodeWav(const std::vector<uint8_t>& bytes, AudioClip& out, std::string& error);
// Loads a WAV path under assets/ or synthesises a generated sound. Null, with the path and the
// reason in `error`, when it cannot.
std::shared_ptr<AudioClip> loadAudioClip(AssetLibrary& from, const std::string& path, std::string& error);

}  // namespace platform
