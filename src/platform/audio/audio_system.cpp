/*
 * Keeps the playback position of the listed sources' sounds and turns it into what the backend
 * plays. On each animation step onAnimate moves the voices on, drops those that have ended and
 * passes the backend a fresh snapshot from playing(), whose volumes start from effectiveVolume.
 * Sources and listeners are held by plain pointer, so one must be removed before it is destroyed.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"

namespace platform {

AudioSystem::AudioSystem(World& world) : world_(world), backend_(std::make_unique<NullAudioBackend>()) {}

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
    // Null brings the null backend back, so backend_ can be dereferenced without a check.
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

void AudioSystem::remove(AudioSource& s) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), &s), sources_.end());
}

void AudioSystem::remove(AudioListener& l) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &l), listeners_.end());
}

// With no listener in the list this is false, which silences the sources in effectiveVolume.
bool AudioSystem::listenerEnabled() const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [](const AudioListener* l) { return l->isActiveAndEnabled(); });
}

float AudioSystem::effectiveVolume(const AudioSource& s) const {
    if (!listenerEnabled() || s.mute || (AudioListener::pause && !s.ignoreListenerPause)) {
        return 0;
    }
    // A source at 0.8 under a listener volume of 0.5 gives 0.4, or 0.8 if it ignores the
    // listener's volume.
    float master = s.ignoreListenerVolume ? 1.0f : math::clamp01(AudioListener::volume);
    return math::clamp01(s.volume) * master;
}

void AudioSystem::onAnimate() {
    const Time& t = world_.time();
    for (AudioSource* s : sources_) {
        bool held = AudioListener::pause && !s->ignoreListenerPause;
        // A negative pitch counts as 0: the sound stands still instead of running backwards.
        double step = held ? 0.0 : static_cast<double>(t.unscaledDeltaTime) * std::max(0.0f, s->pitch);
        auto advance = [&](AudioSource::Voice& v, bool loop) {
            double length = v.clip ? v.clip->length() : 0.0;
            // A voice started in this frame keeps its start position, since the step covers time
            // before it began.
            if (v.startFrame != t.frameCount) {
                v.position += step;
            }
            // Wrapping keeps the overshoot: 2.5 s into a 2 s clip becomes 0.5. A voice without a
            // clip has length 0 and ends even when looping.
            if (loop && length > 0) {
                v.position = std::fmod(v.position, length);
                return true;
            }
            return v.position < length;
        };
        if (s->playing_ && !s->paused_ && !advance(s->main_, s->loop)) {
            s->playing_ = false;
            s->main_.position = 0;
        }
        // One-shots run on while the main voice is paused. The predicate moves the position, which
        // works because remove_if applies it exactly once per element.
        s->shots_.erase(std::remove_if(s->shots_.begin(), s->shots_.end(),
                                       [&](AudioSource::Voice& v) { return !advance(v, false); }),
                        s->shots_.end());
    }
    backend_->update(playing());
}

std::vector<PlayingSound> AudioSystem::playing() const {
    std::vector<PlayingSound> out;
    for (const AudioSource* s : sources_) {
        float vol = effectiveVolume(*s);
        bool held = AudioListener::pause && !s->ignoreListenerPause;
        auto push = [&](const AudioSource::Voice& v, bool oneShot) {
            PlayingSound p;
            p.voice = v.id;
            p.source = s;
            p.clip = v.clip.get();
            p.position = v.position;
            p.volume = vol * std::max(0.0f, v.volumeScale);
            p.pitch = std::max(0.0f, s->pitch);
            p.loop = !oneShot && s->loop;
            p.oneShot = oneShot;
            p.held = held;
            out.push_back(p);
        };
        if (s->isPlaying()) {
            push(s->main_, false);
        }
        for (const auto& v : s->shots_) {
            push(v, true);
        }
    }
    return out;
}

}  // namespace platform
