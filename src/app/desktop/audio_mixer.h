#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace app::desktop {

// Mixes the sounds that play into interleaved stereo at the device's rate. Each voice keeps its
// own position between calls so that playback is smooth, and moves back to the model's position
// when the two drift apart (a seek, or a long frame).
class AudioMixer {
public:
    explicit AudioMixer(int sampleRate) : rate_(sampleRate > 0 ? sampleRate : 48000) {}

    // Adds `frames` frames of the sounds to `out` (2 floats a frame, which the caller cleared).
    void mix(const std::vector<platform::PlayingSound>& sounds, int frames, float* out);
    int sampleRate() const { return rate_; }
    size_t voiceCount() const { return voices_.size(); }

    // The model's position may run this far from the mixer's before the mixer jumps to it.
    static constexpr double kDriftSeconds = 0.15;

private:
    struct Voice {
        double frame = 0;   // position in the clip's frames
        float volume = -1;  // the last block's volume; < 0: not mixed yet
        uint64_t seenMix = 0;
        bool ended = false;  // a clip that does not loop ran out
    };

    int rate_;
    uint64_t mixCount_ = 0;
    std::unordered_map<uint64_t, Voice> voices_;
};

}  // namespace app::desktop
