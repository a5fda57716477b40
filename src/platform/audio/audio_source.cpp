/*
 * Keeps a source's playback state: one main voice for `clip` and a list of one-shots that overlap
 * it. The methods here set voices up or drop them but do not move time on; AudioSystem hands out
 * the voice ids and knows the source from onEnable to onDisable.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace platform {

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        log::warn("audio", "cannot play the disabled audio source on \"" + object().path() + "\"");
        return;
    }
    AudioSystem& sys = world().system<AudioSystem>();
    main_.clip = clip;
    main_.position = 0;
    main_.volumeScale = 1;
    // A fresh id makes a restart count as a new sound for a mixer, not as the old one continuing.
    main_.id = sys.nextVoice();
    main_.startFrame = world().time().frameCount;
    playing_ = clip != nullptr;
    paused_ = false;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    main_.position = 0;
    shots_.clear();
}

void AudioSource::Pause() {
    // Pausing while nothing plays leaves the flag clear. One-shots are not touched.
    paused_ = playing_;
}

void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale) {
    if (!shot || !isActiveAndEnabled()) {
        return;
    }
    Voice v;
    v.clip = std::move(shot);
    v.volumeScale = volumeScale;
    v.id = world().system<AudioSystem>().nextVoice();
    v.startFrame = world().time().frameCount;
    shots_.push_back(std::move(v));
}

void AudioSource::onEnable() {
    world().system<AudioSystem>().add(*this);
    if (playOnAwake && clip) {
        Play();
    }
}

void AudioSource::onDisable() {
    // Also drops the one-shots, so nothing resumes when the source is enabled again.
    Stop();
    world().system<AudioSystem>().remove(*this);
}

}  // namespace platform
