#pragma once

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace gameplay {
class GameManager;
class StartCountdown;
class UiManager;
}  // namespace gameplay

namespace settings {

class SettingDialogue;

// The keys of a level: Escape or P (a gamepad's Start arrives as Escape) pause and, pressed again,
// resume, or close the settings dialogue when it is open; R puts the vehicle back on the last
// reset point, as the HUD's button does. While an ad is on screen the keys do nothing, while the
// help panel is up Escape is the panel's, and once the level has ended only the result dialogue's
// buttons count.
class KeyboardControls final : public platform::Behaviour {
public:
    platform::Ref<gameplay::GameManager> gameManager;  // pauses and resumes
    platform::Ref<gameplay::UiManager> uiManager;      // puts the vehicle back
    platform::Ref<SettingDialogue> settingDialogue;    // closed by Escape when open; may be empty
    // Knows the panels over the road: while one is up that is not the pause panel (the help of the
    // first level), Escape is that panel's; may be empty
    platform::Ref<gameplay::StartCountdown> startCountdown;

    static platform::Reflect<KeyboardControls> reflect();

protected:
    void onFrame() override;
};

}  // namespace settings
