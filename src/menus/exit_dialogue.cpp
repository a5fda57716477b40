/*
 * Puts a confirmation panel between the player and quitting. A released back key reaches
 * ShowDialogue only while no other focus scope is on top; from the panel, Exit closes it and
 * requests the quit, while No just closes it. Where quitting is unavailable, the button is hidden
 * at start and ShowDialogue refuses as well, which covers the back key.
 */
#include "menus/exit_dialogue.h"

#include "ads/ads.h"
#include "ads/orvex_ads.h"
#include "menus/focus_scope.h"
#include "menus/panel.h"
#include "platform/core/log.h"
#include "platform/services/quit.h"

namespace menus {

void ExitDialogue::onFrame() {
    // Only an Escape on the bare screen asks: one on a dialog over it (the settings) is that
    // dialog's, even in the frame that closes it.
    const FocusScope* own = getComponent<FocusScope>();
    // Without a FocusScope on this object there is nothing to compare, so a released back key then
    // goes straight to ShowDialogue.
    if (world().input().backReleased() && (!own || FocusScope::top(world()) == own)) {
        ShowDialogue();
    }
}

void ExitDialogue::onStart() {
    if (!platform::quitAvailable() && exitButton) {
        exitButton->setActive(false);
    }
}

void ExitDialogue::ShowDialogue() {
    if (!platform::quitAvailable()) {
        platform::log::info("menus",
                            "no exit panel: this game cannot quit (a page stays open in its browser)");
        return;
    }
    setShown(dialogue, true);
    if (ads::Ads::instance && ads::Ads::instance->orvex) {
        ads::Ads::instance->orvex->ShowInterstitial();
    }
}

void ExitDialogue::HideDialogue() {
    setShown(dialogue, false);
}

void ExitDialogue::Exit() {
    HideDialogue();
    platform::requestQuit();
}

void ExitDialogue::No() {
    HideDialogue();
}

platform::Reflect<ExitDialogue> ExitDialogue::reflect() {
    return platform::Reflect<ExitDialogue>("ExitDialogue")
        .field("dialogue", &ExitDialogue::dialogue)
        .field("exitButton", &ExitDialogue::exitButton)
        .method("ShowDialogue", &ExitDialogue::ShowDialogue)
        .method("HideDialogue", &ExitDialogue::HideDialogue)
        .method("Exit", &ExitDialogue::Exit)
        .method("No", &ExitDialogue::No);
}

}  // namespace menus
