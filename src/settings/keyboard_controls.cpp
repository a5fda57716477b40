#include "settings/keyboard_controls.h"

#include "gameplay/game_manager.h"
#include "gameplay/start_countdown.h"
#include "gameplay/ui_manager.h"
#include "platform/services/sdk_runtime.h"
#include "settings/setting_dialogue.h"

namespace settings {

void KeyboardControls::onFrame() {
    const platform::Input& in = world().input();
    bool back = in.pressed(platform::Key::Escape) || in.pressed(platform::Key::P);
    // A gamepad's B is the way back out of the pause and its settings; it never pauses (it is the
    // handbrake while driving).
    bool padBack = in.pressed(platform::Key::Back);
    bool reset = in.pressed(platform::Key::R);
    // A player who comes back to the game finds the level paused, not lost on its own meanwhile.
    if (in.leftScreen() && gameManager && !gameManager->UpdatePause && !gameManager->gamePause) {
        gameManager->Pause();
        return;
    }
    if ((!back && !padBack && !reset) || !gameManager ||
        world().system<platform::SdkRuntime>().adOnScreen()) {
        return;
    }
    if (padBack && !back) {
        if (gameManager->UpdatePause) {
            return;
        }
        if (settingDialogue && settingDialogue->isShown()) {
            settingDialogue->HideDialogue();
        } else if (gameManager->gamePause) {
            gameManager->Resume();
        }
        return;
    }
    if (gameManager->UpdatePause) {
        return;  // the level has ended
    }
    if (back) {
        if (settingDialogue && settingDialogue->isShown()) {
            settingDialogue->HideDialogue();
        } else if (gameManager->gamePause) {
            gameManager->Resume();
        } else if (!startCountdown || !startCountdown->covered()) {
            gameManager->Pause();
        }
        return;
    }
    if (!gameManager->gamePause && uiManager) {
        uiManager->ResetCar();
    }
}

platform::Reflect<KeyboardControls> KeyboardControls::reflect() {
    return platform::Reflect<KeyboardControls>("KeyboardControls")
        .field("gameManager", &KeyboardControls::gameManager)
        .field("uiManager", &KeyboardControls::uiManager)
        .field("settingDialogue", &KeyboardControls::settingDialogue)
        .field("startCountdown", &KeyboardControls::startCountdown);
}

}  // namespace settings
