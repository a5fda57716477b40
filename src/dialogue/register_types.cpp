/*
 * Adds the dialogue component classes to the platform's type registry, under their reflected
 * descriptions.
 */
#include "dialogue/register_types.h"

#include "dialogue/dialogue_manager.h"
#include "dialogue/dialogue_trigger.h"

namespace dialogue {

void registerDialogueTypes() {
    auto& t = platform::types();
    t.add<DialogueManager>();
    t.add<DialogueTrigger>();
}

}  // namespace dialogue
