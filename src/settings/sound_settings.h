#pragma once

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace platform {
class AudioListener;
class AudioSource;
}  // namespace platform

namespace settings {

// Applies the stored music and sound choices when its scene starts: each is on for any stored
// value other than 0.
class SoundSettings final : public platform::Behaviour {
public:
    platform::Ref<platform::AudioListener> audioListener;  // the scene's ears
    platform::Ref<platform::AudioSource> backgrondSound;   // the background music; may be empty
    bool autoSet = false;                                  // apply the stored choices before the first frame

    // The music source on for a non-zero "Music".
    void SetMusic();
    // The listener on for a non-zero "Sound".
    void SetSound();

    static platform::Reflect<SoundSettings> reflect();

protected:
    void onStart() override;
};

}  // namespace settings
