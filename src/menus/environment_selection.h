#pragma once

#include <string>

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace platform {
class Toggle;
}

namespace menus {

// The environment screen: desert, city, village or forest; shows the stored one on every visit.
class EnvironmentSelection final : public platform::Behaviour {
public:
    platform::Ref<platform::Toggle> desertToggle;   // "Desert"
    platform::Ref<platform::Toggle> cityToggle;     // "City"
    platform::Ref<platform::Toggle> villageToggle;  // "Rural"
    platform::Ref<platform::Toggle> forestToggle;   // "Forest"
    std::string environment;                        // the stored environment, read when shown

    // Turns on the toggle of `environment` (exact names only).
    void UpdateUI();
    // Stores the environment of the first toggle that is on; nothing when none is.
    void SelectEnvironment();

    static platform::Reflect<EnvironmentSelection> reflect();

protected:
    void onEnable() override;
};

}  // namespace menus
