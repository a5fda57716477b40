#pragma once

#include <string>

#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "platform/ui/slider.h"

namespace gameplay {

// Loads a scene in the background behind a loading panel with a progress slider.
class LevelLoader final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> loading;  // the loading panel, shown when loading starts
    platform::Ref<platform::Slider> slider;   // progress, 0..1
    float progressValue = 0;                  // the last progress shown, 0..1

    // Starts loading `SceneName` (bound to buttons of the scenes).
    void LoadLevel(std::string SceneName);
    // The loading routine, one step a frame; the caller starts it on this component.
    platform::Routine LoadAsynchronously(std::string SceneName);

    static platform::Reflect<LevelLoader> reflect();
};

}  // namespace gameplay
