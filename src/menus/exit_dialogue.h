#pragma once

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace menus {

// Asks before quitting when the back key is released.
class ExitDialogue final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> dialogue;    // the panel
    platform::Ref<platform::Object> exitButton;  // the menu's button that opens the panel

    // Opens the panel and asks the second network for an interstitial, on every call; where the
    // game cannot quit, refused with a log line.
    void ShowDialogue();
    void HideDialogue();
    // The panel's confirm button: closes it and quits the game.
    void Exit();
    // The panel's cancel button.
    void No();

    static platform::Reflect<ExitDialogue> reflect();

protected:
    // Where the game cannot quit (a browser's page), the way to the panel is hidden: the main
    // menu's Exit button goes, and the back key leaves the menu be.
    void onStart() override;
    // Every frame: a released Escape opens the panel.
    void onFrame() override;
};

}  // namespace menus
