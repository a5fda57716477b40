/*
 * Shows driving help in level 1 and composes its text from the current state. Opening rebuilds the
 * text from stored progress and keyboard use, so a changed control scheme appears at the next
 * opening, not in a panel already open. A per-frame check closes the panel once the game manager
 * sets UpdatePause.
 */
#include "menus/help_dialogue.h"

#include "gameplay/game_manager.h"
#include "menus/panel.h"
#include "platform/store/prefs.h"
#include "platform/ui/label.h"
#include "progress/keys.h"
#include "progress/progress.h"

namespace menus {

void HelpDialogue::onStart() {
    if (gameplay::GameManager::Instance()->levelNo == 1) {
        ShowDialogue();
    }
}

void HelpDialogue::onFrame() {
    auto* gm = gameplay::GameManager::Instance();
    // The activeSelf test keeps HideDialogue from being repeated every frame while UpdatePause
    // stays set.
    if (gm && gm->UpdatePause && dialogue && dialogue->activeSelf()) {
        HideDialogue();
    }
}

void HelpDialogue::ShowDialogue() {
    if (helpText) {
        helpText->text = text();
    }
    setShown(dialogue, true);
}

std::string HelpDialogue::text() const {
    const progress::Progress stored(world());
    const bool career = stored.careerMode();
    using Controls = progress::Progress::Controls;
    const Controls controls = stored.controls();
    // Any scheme other than Tilt or Buttons falls through to wheelText.
    const std::string& scheme = controls == Controls::Tilt      ? tiltText
                                : controls == Controls::Buttons ? buttonsText
                                                                : wheelText;
    std::string out = career ? goalText : freeRunText;
    // Null and empty parts add no line, and the line break is added only after existing text: an
    // empty goalText with scheme "A" and keys "B" gives A and B on two lines, with no blank line
    // first.
    for (const std::string* part : {&scheme, world().input().keyboardUsed() ? &keysText : nullptr}) {
        if (part && !part->empty()) {
            out += (out.empty() ? "" : "\n") + *part;
        }
    }
    return out;
}
void HelpDialogue::HideDialogue() {
    setShown(dialogue, false);
}
bool HelpDialogue::isShown() const {
    // Unlike the activeSelf test in onFrame, this is also false when a parent of the panel is
    // inactive.
    return dialogue && dialogue->activeInHierarchy();
}

platform::Reflect<HelpDialogue> HelpDialogue::reflect() {
    return platform::Reflect<HelpDialogue>("HelpDialogue")
        .field("dialogue", &HelpDialogue::dialogue)
        .field("helpText", &HelpDialogue::helpText)
        .field("goalText", &HelpDialogue::goalText)
        .field("freeRunText", &HelpDialogue::freeRunText)
        .field("tiltText", &HelpDialogue::tiltText)
        .field("buttonsText", &HelpDialogue::buttonsText)
        .field("wheelText", &HelpDialogue::wheelText)
        .field("keysText", &HelpDialogue::keysText)
        .method("ShowDialogue", &HelpDialogue::ShowDialogue)
        .method("HideDialogue", &HelpDialogue::HideDialogue);
}

}  // namespace menus
