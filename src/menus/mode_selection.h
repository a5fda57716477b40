#pragma once

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace platform {
class Label;
class Toggle;
}  // namespace platform

namespace menus {

// The mode screen: four modes, each with its best score; shows the stored mode on every visit.
class ModeSelection final : public platform::Behaviour {
public:
    platform::Ref<platform::Toggle> oneWayToggle;      // mode 1
    platform::Ref<platform::Toggle> twoWayToggle;      // mode 2
    platform::Ref<platform::Toggle> timeAttackToggle;  // mode 3
    platform::Ref<platform::Toggle> speedBombToggle;   // mode 4
    platform::Ref<platform::Label> oneWayScore;        // best score of mode 1
    platform::Ref<platform::Label> twoWayScore;
    platform::Ref<platform::Label> timeAttackScore;
    platform::Ref<platform::Label> speedBombScore;
    int32_t modeIndex = 0;  // the stored mode, read when the screen is shown

    // What a mode's card says while the mode has no rules of its own.
    static constexpr const char* kComingSoon = "Coming soon";

    // Turns on the toggle of `modeIndex` and shows what each mode's card says.
    void UpdateUI();
    // Stores the number of the first mode whose toggle is on; nothing when none is.
    void SelectMode();

    static platform::Reflect<ModeSelection> reflect();

protected:
    void onEnable() override;
};

}  // namespace menus
