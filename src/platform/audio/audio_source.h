#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/reflect.h"

namespace platform {

// Plays a clip. Playback runs on real (unscaled) time at `pitch` times normal speed, so sounds go
// on while the game is paused unless the listener is paused too. Disabling the source stops it.
class AudioSource final : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    bool playOnAwake = true;  // plays `clip` whenever the source is enabled
    bool loop = false;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback speed; 1 normal, 2 an octave up
    bool mute = false;
    bool ignoreListenerVolume = false;  // not scaled by AudioListener::volume
    bool ignoreListenerPause = false;   // plays on while AudioListener::pause is set

    // Plays `clip` from its start (again, if it was playing). A disabled source does not play.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip once over whatever plays, at `volumeScale` times the source's volume.
    void PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale = 1);
    // True while `clip` plays (also while the listener's pause holds it); false once a clip that
    // does not loop reached its end.
    bool isPlaying() const { return playing_ && !paused_; }
    // Seconds into `clip`.
    float time() const { return static_cast<float>(main_.position); }

    static auto reflect() {
        return Reflect<AudioSource>("AudioSource")
            .field("clip", &AudioSource::clip)
            .field("playOnAwake", &AudioSource::playOnAwake)
            .field("loop", &AudioSource::loop)
            .field("volume", &AudioSource::volume)
            .field("pitch", &AudioSource::pitch)
            .field("mute", &AudioSource::mute)
            .field("ignoreListenerVolume", &AudioSource::ignoreListenerVolume)
            .field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
            .method("Play", &AudioSource::Play)
            .method("Stop", &AudioSource::Stop)
            .method("Pause", &AudioSource::Pause)
            .method("UnPause", &AudioSource::UnPause);
    }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class AudioSystem;
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        double position = 0;  // s into the clip
        float volumeScale = 1;
        uint64_t id = 0;          // stays the same while the voice plays, for a mixer
        int64_t startFrame = -1;  // no time passes in the frame a voice starts
    };

    Voice main_;
    bool playing_ = false;
    bool paused_ = false;
    std::vector<Voice> shots_;
};

}  // namespace platform
