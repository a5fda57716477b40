/*
 * Turns a WAV file or a "generated:" name into float samples in an AudioClip. loadAudioClip picks
 * the route by the path's prefix; file bytes go to decodeWav, which walks the RIFF chunks,
 * remembers the format chunk and converts the samples once it meets the data chunk. The clip is
 * written after the format has passed its checks, so a failed decode leaves it as it was. Decoding
 * errors carry no path, so loadAudioClip puts it in front.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/audio_synth.h"

namespace platform {
namespace {

// Builds the value byte by byte, so neither the host's byte order nor the pointer's alignment
// matters. Each byte is widened before the shift, as shifting a promoted int by 24 could reach its
// sign bit.
uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

}  // namespace

bool decodeWav(const std::vector<uint8_t>& bytes, AudioClip& out, std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a WAV file (no RIFF/WAVE header)";
        return false;
    }
    uint16_t format = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
    bool haveFormat = false;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        uint32_t size = le32(chunk + 4);
        size_t body = pos + 8;
        // Cannot wrap below zero, because the loop condition guarantees that the 8-byte chunk
        // header fits.
        size_t avail = bytes.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || avail < 16) {
                error = "the format chunk at byte " + std::to_string(pos) + " is too short";
                return false;
            }
            format = le16(chunk + 8);
            channels = le16(chunk + 10);
            rate = le32(chunk + 12);
            bits = le16(chunk + 22);
            if (format == 0xFFFE && size >= 40 && avail >= 40) {
                // The sub-format starts 24 bytes into the chunk body, which is 32 from the chunk's
                // start; its first two bytes hold the plain format code.
                format = le16(chunk + 32);  // the sub-format of an extensible header
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                error = "the data chunk at byte " + std::to_string(pos) + " comes before the format chunk";
                return false;
            }
            bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            bool flt = format == 3 && bits == 32;
            if (!pcm && !flt) {
                error = "unsupported sample format " + std::to_string(format) + " with " +
                        std::to_string(bits) + " bits (expected PCM 8/16/24/32 or float 32)";
                return false;
            }
            if (channels < 1 || channels > 2 || rate < 1 || rate > 384000) {
                error = "unsupported layout: " + std::to_string(channels) + " channels at " +
                        std::to_string(rate) + " Hz";
                return false;
            }
            // The declared size may exceed what the file holds; a cut-off file then yields the
            // samples that are there.
            size_t n = std::min<size_t>(size, avail);
            size_t width = bits / 8u;
            // Rounds down to whole frames: 11 bytes of 16-bit stereo give 5 samples, then 2
            // frames, so 4 samples are kept.
            size_t count = n / width / channels * channels;
            out.channels = channels;
            out.sampleRate = static_cast<int32_t>(rate);
            out.samples.resize(count);
            const uint8_t* d = bytes.data() + body;
            for (size_t i = 0; i < count; ++i) {
                const uint8_t* s = d + i * width;
                float v = 0;
                if (flt) {
                    uint32_t u = le32(s);
                    std::memcpy(&v, &u, 4);
                    // Float files can hold values outside the range; these are clamped, and NaN or
                    // infinity becomes silence.
                    v = std::isfinite(v) ? std::max(-1.0f, std::min(1.0f, v)) : 0.0f;
                } else if (bits == 8) {
                    // 8-bit samples are unsigned with silence at 128, so 0 maps to -1 and 255 to
                    // about 0.992.
                    v = (static_cast<float>(s[0]) - 128.0f) / 128.0f;
                } else if (bits == 16) {
                    v = static_cast<float>(static_cast<int16_t>(le16(s))) / 32768.0f;
                } else if (bits == 24) {
                    // The three bytes go into the top of the word so that the sample's sign bit
                    // becomes the int's. Dividing by 256 then scales it back: FF FF FF becomes
                    // -256, then -1.
                    int32_t x = static_cast<int32_t>(static_cast<uint32_t>(s[0]) << 8 |
                                                     static_cast<uint32_t>(s[1]) << 16 |
                                                     static_cast<uint32_t>(s[2]) << 24);
                    v = static_cast<float>(x / 256) / 8388608.0f;
                } else {
                    v = static_cast<float>(static_cast<double>(static_cast<int32_t>(le32(s))) / 2147483648.0);
                }
                out.samples[i] = v;
            }
            return true;
        }
        // Chunks are padded to an even length that the size leaves out: a size of 5 moves on by 6
        // bytes.
        size_t next = body + size + (size & 1u);
        // Stops at a chunk that claims more bytes than remain, or if the sum wrapped around, which
        // could otherwise walk backwards for ever.
        if (next <= pos || size > avail) {
            break;
        }
        pos = next;
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return false;
}

std::shared_ptr<AudioClip> loadAudioClip(AssetLibrary& from, const std::string& path, std::string& error) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = path;
    // Searching backwards from position 0 can match just at the start, so this is a prefix test;
    // the prefix is 10 characters long.
    if (path.rfind("generated:", 0) == 0) {
        if (!synthesizeSound(path.substr(10), *clip)) {
            error = "no generated sound named \"" + path + "\" (known: " + generatedSoundNames() + ")";
            return nullptr;
        }
        return clip;
    }
    std::vector<uint8_t> bytes;
    if (!from.read(path, bytes, error)) {
        return nullptr;
    }
    std::string why;
    if (!decodeWav(bytes, *clip, why)) {
        error = path + ": " + why;
        return nullptr;
    }
    return clip;
}

}  // namespace platform
