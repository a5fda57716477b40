#pragma once

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace platform {
class AudioListener;
}

namespace settings {

// Switches a scene's audio on or off from the stored sound choice: on only for "Sound" 1.
class Sounds final : public platform::Behaviour {
public:
    platform::Ref<platform::AudioListener> audioListener;  // the scene's ears
    platform::Ref<platform::Object> soundsObj;             // holds the scene's sounds

    // Listener on and sounds shown for a stored "Sound" of 1; both off otherwise.
    void SetAudioListener();

    static platform::Reflect<Sounds> reflect();

protected:
    void onStart() override;
};

}  // namespace settings
