/*
 * Resamples each playing clip to the device rate by linear interpolation and adds it to the stereo
 * output. A voice first takes its target position and volume from the model, then either writes
 * samples or, when silent, just moves on. The sum is not limited here, so several loud sounds can
 * exceed 1.
 */
#include "app/desktop/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"

namespace app::desktop {

void AudioMixer::mix(const std::vector<platform::PlayingSound>& sounds, int frames, float* out) {
    ++mixCount_;
    for (const auto& s : sounds) {
        const platform::AudioClip* clip = s.clip;
        if (!clip || clip->channels < 1 || clip->channels > 2 || clip->sampleRate <= 0) {
            continue;
        }
        int64_t length = clip->frameCount();
        if (length <= 0) {
            continue;
        }
        Voice& v = voices_[s.voice];
        v.seenMix = mixCount_;
        double target = std::isfinite(s.position) ? std::max(0.0, s.position) * clip->sampleRate : 0.0;
        // A new voice starts at the model's position. Later, a 44100 Hz clip may differ by up to
        // 6615 frames before it jumps, and the jump also revives a voice that had ended.
        if (v.volume < 0 || std::fabs(v.frame - target) > kDriftSeconds * clip->sampleRate) {
            v.frame = target;
            v.ended = false;
        }
        float volume = std::isfinite(s.volume) ? std::clamp(s.volume, 0.0f, 1.0f) : 0.0f;
        if (s.held) {
            volume = 0;
        }
        // A new voice has no earlier volume, so it starts at its own level without a glide.
        float from = v.volume < 0 ? volume : v.volume;
        v.volume = volume;
        float pitch = std::isfinite(s.pitch) ? std::clamp(s.pitch, 0.0f, 8.0f) : 1.0f;
        // A 44100 Hz clip on a 48000 Hz device advances 0.91875 clip frames per output frame. A
        // held voice stays in place while its volume glides to 0.
        double step = s.held ? 0.0 : static_cast<double>(clip->sampleRate) * pitch / rate_;
        if (v.ended || (from <= 0 && volume <= 0)) {
            if (!v.ended) {
                // A silent voice keeps moving so that it is in the right place when it becomes
                // audible.
                v.frame += step * frames;
            }
            continue;
        }
        const float* data = clip->samples.data();
        int ch = clip->channels;
        for (int i = 0; i < frames; ++i) {
            if (v.frame >= static_cast<double>(length)) {
                if (!s.loop) {
                    v.ended = true;
                    break;
                }
                // The remainder keeps the overshoot past the end, so the loop stays in time.
                v.frame = std::fmod(v.frame, static_cast<double>(length));
            }
            auto i0 = static_cast<int64_t>(v.frame);
            // The last frame blends with the first when looping and with itself otherwise, so no
            // read passes the end of the clip.
            int64_t i1 = i0 + 1 < length ? i0 + 1 : (s.loop ? 0 : i0);
            auto t = static_cast<float>(v.frame - static_cast<double>(i0));
            // The volume glides over the block so that changes make no clicks.
            float gain = from + (volume - from) * (static_cast<float>(i) / static_cast<float>(frames));
            float l = data[i0 * ch] + (data[i1 * ch] - data[i0 * ch]) * t;
            float r = ch == 2 ? data[i0 * ch + 1] + (data[i1 * ch + 1] - data[i0 * ch + 1]) * t : l;
            out[2 * i] += l * gain;
            out[2 * i + 1] += r * gain;
            v.frame += step;
        }
    }
    // Voices absent from this call are forgotten; one that comes back starts as new.
    for (auto it = voices_.begin(); it != voices_.end();) {
        it = it->second.seenMix == mixCount_ ? std::next(it) : voices_.erase(it);
    }
}

}  // namespace app::desktop
