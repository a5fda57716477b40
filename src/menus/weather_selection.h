#pragma once

#include <string>

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace platform {
class Toggle;
}

namespace menus {

// The weather screen: day, night or rain; shows the stored one on every visit.
class WeatherSelection final : public platform::Behaviour {
public:
    platform::Ref<platform::Toggle> dayToggle;    // "Day"
    platform::Ref<platform::Toggle> nightToggle;  // "Night"
    platform::Ref<platform::Toggle> rainToggle;   // "Rain"
    std::string weather;                          // the stored weather, read when shown

    // Turns on the toggle of `weather` (exact names only).
    void UpdateUI();
    // Stores the weather of the first toggle that is on, and with it the level's look: night for
    // "Night", day otherwise. Nothing when no toggle is on.
    void SelectWeather();

    static platform::Reflect<WeatherSelection> reflect();

protected:
    void onEnable() override;
};

}  // namespace menus
