/*
 * Types text into a dialogue box one character a frame and tells the box's animator when to open
 * and close. A message or a record goes through ShowSentense, which types it and schedules
 * HideDialogue by name; a conversation goes through a queue that DisplayNextSentense empties, and
 * the box stays open until a call finds the queue empty. Both paths end in the same typing routine
 * and write to the same label, so each stops the running routine before it starts another. Opening
 * the box also cancels a scheduled close.
 */
#include "dialogue/dialogue_manager.h"

#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/ui/label.h"

namespace dialogue {
namespace {

constexpr const char* kIsOpen = "IsOpen";
// invoke and cancelInvoke take the method by name, so this text has to match the "HideDialogue"
// entry in reflect().
constexpr const char* kHide = "HideDialogue";

// Bytes of the UTF-8 sequence that starts at `i`; a byte that starts no whole sequence counts
// alone, so a broken text still types to its end.
size_t sequenceLength(const std::string& s, size_t i) {
    auto lead = static_cast<unsigned char>(s[i]);
    // The high bits of the lead byte give the length: 0xC3 >> 5 is 0x6, so "é" (0xC3 0xA9) takes 2
    // bytes.
    size_t n = lead < 0x80           ? 1
               : (lead >> 5) == 0x6  ? 2
               : (lead >> 4) == 0xE  ? 3
               : (lead >> 3) == 0x1E ? 4
                                     : 1;
    // Has to come before the loop, which would otherwise read past the end when a text stops in
    // the middle of a sequence.
    if (i + n > s.size()) {
        return 1;
    }
    for (size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) {
            return 1;
        }
    }
    return n;
}

}  // namespace

// Without an animator the answer is false, so ShowMessage and ShowDialogue only store their text
// and typing waits for a ShowSentense call.
bool DialogueManager::open() {
    // A close scheduled for an earlier text must not cut this one short.
    cancelInvoke(kHide);
    if (!animator) {
        return false;
    }
    // Read before SetBool, since afterwards the old state is lost.
    bool wasOpen = animator->GetBool(kIsOpen);
    animator->SetBool(kIsOpen, true);
    return wasOpen;
}

void DialogueManager::ShowMessage(const std::string& stringMessage) {
    bool wasOpen = open();
    message = stringMessage;
    showMessage = true;
    if (wasOpen) {
        ShowSentense();
    }
}

void DialogueManager::ShowDialogue(const DialogueData& mdialogue) {
    bool wasOpen = open();
    // A copy of its own, so the caller's record may change or go away while the box still needs
    // it.
    dialogue = std::make_shared<DialogueData>(mdialogue);
    if (wasOpen) {
        ShowSentense();
    }
}

void DialogueManager::ShowSentense() {
    cancelInvoke(kHide);
    if (nameText && dialogue) {
        nameText->text = dialogue->name;
    }
    const std::string* text = nullptr;
    if (showMessage) {
        text = &message;
    } else if (dialogue && !dialogue->sentences.empty()) {
        text = &dialogue->sentences[0];
    }
    if (!text) {
        // Nothing to type: the labels stay as they are and the box closes as after an empty text.
        platform::log::warn("dialogue", "\"" + object().path() + "\" has no message and no sentence to show");
        invoke(kHide, showDelay);
        return;
    }
    // The routine gets its own string, because `message` or the record may be replaced while the
    // text is still being typed.
    std::string copy = *text;
    stopAllRoutines();
    startRoutine(TypeSentenseAndHide(std::move(copy)));
}

void DialogueManager::HideDialogue() {
    if (animator) {
        animator->SetBool(kIsOpen, false);
    }
    showMessage = false;
}

void DialogueManager::StartConversation(const DialogueData& conversation) {
    open();
    if (nameText) {
        nameText->text = conversation.name;
    }
    // Replaces whatever an earlier conversation left in the queue. With no sentences at all, the
    // call below closes the box again at once.
    sentences.assign(conversation.sentences.begin(), conversation.sentences.end());
    DisplayNextSentense();
}

// With three sentences, StartConversation shows the first, two further calls show the others and
// the third call closes the box. A call during typing cuts the current sentence off and goes on to
// the next.
void DialogueManager::DisplayNextSentense() {
    if (sentences.empty()) {
        EndConversation();
        return;
    }
    // Moved out before pop_front, which destroys the element.
    std::string next = std::move(sentences.front());
    sentences.pop_front();
    stopAllRoutines();
    startRoutine(TypeSentense(std::move(next)));
}

void DialogueManager::EndConversation() {
    if (animator) {
        animator->SetBool(kIsOpen, false);
    }
}

platform::Routine DialogueManager::TypeSentenseAndHide(std::string sentense) {
    return type(std::move(sentense), true);
}

platform::Routine DialogueManager::TypeSentense(std::string sentense) {
    return type(std::move(sentense), false);
}

platform::Routine DialogueManager::type(std::string sentense, bool thenHide) {
    if (dialogueText) {
        dialogueText->text.clear();
    }
    // One character a frame, by code point: a UTF-8 sequence is never split.
    for (size_t i = 0; i < sentense.size();) {
        size_t n = sequenceLength(sentense, i);
        // Tested anew for each character, as a frame passes in between. Without a label the
        // routine still takes its frames and then schedules the close.
        if (dialogueText) {
            dialogueText->text.append(sentense, i, n);
        }
        i += n;
        co_await platform::WaitFrame{};
    }
    if (thenHide) {
        invoke(kHide, showDelay);
    }
}

platform::Reflect<DialogueManager> DialogueManager::reflect() {
    return platform::Reflect<DialogueManager>("DialogueManager")
        .field("nameText", &DialogueManager::nameText)
        .field("dialogueText", &DialogueManager::dialogueText)
        .field("animator", &DialogueManager::animator)
        .field("showDelay", &DialogueManager::showDelay)
        .field("showMessage", &DialogueManager::showMessage)
        .field("message", &DialogueManager::message)
        .method("ShowMessage", &DialogueManager::ShowMessage)
        .method("ShowSentense", &DialogueManager::ShowSentense)
        .method("HideDialogue", &DialogueManager::HideDialogue)
        .method("DisplayNextSentense", &DialogueManager::DisplayNextSentense)
        .method("EndConversation", &DialogueManager::EndConversation);
}

}  // namespace dialogue
