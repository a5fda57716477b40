#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "app/desktop/audio_mixer.h"
#include "platform/audio/audio_backend.h"

namespace app::desktop {

// Plays the audio model's sounds on the default SDL audio device. Mixing happens on the main
// thread, in the frame's audio step, a little ahead of the device, so the mixer never touches a
// clip outside the frame that lists it.
class SdlAudioBackend final : public platform::AudioBackend {
public:
    SdlAudioBackend() = default;
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // False, with the reason, when there is no audio device (the game then runs silent).
    bool open(std::string& error);
    void update(const std::vector<platform::PlayingSound>& sounds) override;

    // Seconds of sound kept queued ahead of the device.
    static constexpr double kAheadSeconds = 0.06;

private:
    SDL_AudioDeviceID device_ = 0;
    AudioMixer mixer_{48000};
    std::vector<float> block_;
};

}  // namespace app::desktop
