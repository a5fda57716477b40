#include "menus/help_dialogue.h"

#include "gameplay/game_manager.h"
#include "menus/panel.h"

namespace menus {

void HelpDialogue::onStart() {
    if (gameplay::GameManager::Instance()->levelNo == 1) {
        ShowDialogue();
    }
}

void HelpDialogue::onFrame() {
    auto* gm = gameplay::GameManager::Instance();
    if (gm && gm->UpdatePause && dialogue && dialogue->activeSelf()) {
        HideDialogue();
    }
}

void HelpDialogue::ShowDialogue() { setShown(dialogue, true); }
void HelpDialogue::HideDialogue() { setShown(dialogue, false); }
bool HelpDialogue::isShown() const { return dialogue && dialogue->activeInHierarchy(); }

platform::Reflect<HelpDialogue> HelpDialogue::reflect() {
    return platform::Reflect<HelpDialogue>("HelpDialogue")
        .field("dialogue", &HelpDialogue::dialogue)
        .method("ShowDialogue", &HelpDialogue::ShowDialogue)
        .method("HideDialogue", &HelpDialogue::HideDialogue);
}

}  // namespace menus
