#pragma once

#include "dialogue/dialogue_data.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace dialogue {

class DialogueManager;

// Hands a record to a dialogue box: by itself `delay` seconds after each enabling, or when a
// button asks.
class DialogueTrigger final : public platform::Behaviour {
public:
    bool showOnEnable = false;                       // show the record each time this is enabled
    float delay = 0;                                 // seconds of game time from enabling to showing
    platform::Ref<DialogueManager> dialogueManager;  // the box
    DialogueData dialogue;                           // the record

    void ShowDialogue();
    void ShowConversation();

    static platform::Reflect<DialogueTrigger> reflect();

protected:
    void onEnable() override;
};

}  // namespace dialogue
