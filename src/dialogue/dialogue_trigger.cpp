/*
 * Passes the trigger's own record to a DialogueManager, to show its first sentence or run it as a
 * conversation. Without a manager both requests do nothing.
 */
#include "dialogue/dialogue_trigger.h"

#include "dialogue/dialogue_manager.h"

namespace dialogue {

void DialogueTrigger::onEnable() {
    if (showOnEnable) {
        // The string must match the name registered in reflect, through which the delayed call
        // finds the method.
        invoke("ShowDialogue", delay);
    }
}

void DialogueTrigger::ShowDialogue() {
    if (dialogueManager) {
        dialogueManager->ShowDialogue(dialogue);
    }
}

void DialogueTrigger::ShowConversation() {
    if (dialogueManager) {
        dialogueManager->StartConversation(dialogue);
    }
}

platform::Reflect<DialogueTrigger> DialogueTrigger::reflect() {
    return platform::Reflect<DialogueTrigger>("DialogueTrigger")
        .field("showOnEnable", &DialogueTrigger::showOnEnable)
        .field("delay", &DialogueTrigger::delay)
        .field("dialogueManager", &DialogueTrigger::dialogueManager)
        .field("dialogue", &DialogueTrigger::dialogue)
        .method("ShowDialogue", &DialogueTrigger::ShowDialogue)
        .method("ShowConversation", &DialogueTrigger::ShowConversation);
}

}  // namespace dialogue
