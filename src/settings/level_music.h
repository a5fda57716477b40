#pragma once

#include <memory>

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace platform {
class AudioClip;
}

namespace settings {

// The tune of a level: when the level is put in play, the scene's background music (the one its
// SoundSettings switches on and off) plays this clip instead of the menus' tune.
class LevelMusic final : public platform::Behaviour {
public:
    std::shared_ptr<platform::AudioClip> clip;  // may be null: the scene's tune stays

    static platform::Reflect<LevelMusic> reflect();

protected:
    void onStart() override;
};

}  // namespace settings
