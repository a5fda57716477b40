#pragma once

#include <deque>
#include <memory>
#include <string>

#include "dialogue/dialogue_data.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace platform {
class Animator;
class Label;
}  // namespace platform

namespace dialogue {

// Drives one dialogue box: a message given by code, the first sentence of a record, or a whole
// conversation, typed into the body label one character per rendered frame. The box's animator
// opens and closes it through its "IsOpen" parameter; the scene calls ShowSentense once the box
// has opened.
class DialogueManager final : public platform::Behaviour {
public:
    platform::Ref<platform::Label> nameText;      // optional speaker label
    platform::Ref<platform::Label> dialogueText;  // the body the text is typed into
    platform::Ref<platform::Animator> animator;   // "IsOpen" opens and closes the box
    float showDelay = 0;                     // seconds of game time a text stays after its last character
    std::shared_ptr<DialogueData> dialogue;  // the record last given to ShowDialogue; none before
    std::deque<std::string> sentences;       // the running conversation's sentences not yet shown
    bool showMessage = false;                // `message` is pending and comes before the record
    std::string message;                     // the pending message

    // Open the box and remember what to show; a close still pending for an earlier text is
    // called off. On a box that is already open the text is typed at once, since no opening
    // will come to ask for it.
    void ShowMessage(const std::string& stringMessage);
    void ShowDialogue(const DialogueData& mdialogue);
    // Types the pending message, or else the record's first sentence, then closes the box
    // `showDelay` seconds after the last character.
    void ShowSentense();
    // Closes the box at once and drops the pending message.
    void HideDialogue();
    // Opens the box and types the record's sentences one after the other, a further one at each
    // DisplayNextSentense; closes after the last.
    void StartConversation(const DialogueData& conversation);
    void DisplayNextSentense();
    void EndConversation();

    static platform::Reflect<DialogueManager> reflect();

private:
    platform::Routine TypeSentenseAndHide(std::string sentense);
    platform::Routine TypeSentense(std::string sentense);
    platform::Routine type(std::string sentense, bool thenHide);
    // Opens the box; true when it was open already.
    bool open();
};

}  // namespace dialogue
