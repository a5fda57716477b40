/*
 * Switches the panel's object on and off and keeps no flag of its own: isOpen reads the object's
 * active state back, and an empty dialogue counts as closed.
 */
#include "garage/upgrade_dialogue.h"

namespace garage {

platform::Reflect<UpgradeDialogue> UpgradeDialogue::reflect() {
    return platform::Reflect<UpgradeDialogue>("UpgradeDialogue")
        .field("dialogue", &UpgradeDialogue::dialogue)
        .method("ShowDialogue", &UpgradeDialogue::ShowDialogue)
        .method("HideDialogue", &UpgradeDialogue::HideDialogue);
}

void UpgradeDialogue::ShowDialogue() {
    if (dialogue) {
        dialogue->setActive(true);
    }
}

void UpgradeDialogue::HideDialogue() {
    if (dialogue) {
        dialogue->setActive(false);
    }
}

bool UpgradeDialogue::isOpen() const {
    return dialogue && dialogue->activeSelf();
}

}  // namespace garage
