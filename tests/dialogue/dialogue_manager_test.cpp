/*
 * Steps a small world with one dialogue box and compares what the box shows after a given number
 * of frames. ShowMessage and ShowDialogue say what is to be shown, ShowSentense types it one
 * character a frame, and a delayed HideDialogue then closes the box. A conversation has no such
 * delay and moves on with DisplayNextSentense. Typing goes by frames and closing by game time, so
 * the frame counts in the tests follow from the text's length and from showDelay.
 */
#include "dialogue/dialogue_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogue/dialogue_trigger.h"
#include "dialogue/register_types.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/label.h"

using dialogue::DialogueData;
using dialogue::DialogueManager;

namespace {

// The expected counts rest on this step: with the fixture's showDelay of 2 s a box closes 120
// frames after the close was scheduled.
constexpr float kFrame = 1.0f / 60.0f;

// GoogleTest builds a new fixture for each test, so a world, its box and a pending close do not
// carry over from one test to the next.
class Box : public ::testing::Test {
protected:
    Box() {
        dialogue::registerDialogueTypes();
        // The log's history is shared by the whole process; clearing it makes a later
        // log::contains find lines of this test alone.
        platform::log::clearHistory();
        platform::Object* o = world.createObject("Dialogue Box");
        animator = o->addComponent<platform::Animator>();
        animator->parameters.push_back({"IsOpen", false});
        box = o->addComponent<DialogueManager>();
        box->nameText = world.createObject("Name", o)->addComponent<platform::Label>();
        box->dialogueText = world.createObject("Text", o)->addComponent<platform::Label>();
        box->animator = animator;
        box->showDelay = 2;
        // A known text in the name label lets a test tell a name that was left alone from one that
        // was set.
        box->nameText->text = "name in the scene";
        frame();
    }
    void frame() { world.step(kFrame); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            frame();
        }
    }
    bool isOpen() const { return animator->GetBool("IsOpen"); }
    const std::string& body() const { return box->dialogueText->text; }
    // Frames until the box has closed, up to a limit.
    int framesUntilClosed(int limit = 1000) {
        int n = 0;
        while (isOpen() && n < limit) {
            frame();
            ++n;
        }
        return n;
    }

    platform::World world;
    platform::Animator* animator = nullptr;
    DialogueManager* box = nullptr;
};

TEST_F(Box, TypesOneCharacterAFrameWithoutSplittingOne) {
    // The first character appears in the call itself, so a text of n characters is complete after
    // n - 1 frames. Characters are counted and not bytes: the euro sign takes three bytes and the
    // car four, yet each appears in one step. A lead byte with nothing behind it counts as a
    // character.
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> shown;  // the body after the call and after each following frame
    } cases[] = {
        {"plain", "Hi!", {"H", "Hi", "Hi!"}},
        {"accents and a sign", "Ça€", {"Ç", "Ça", "Ça€"}},
        {"a four-byte character", "a\U0001F697b", {"a", "a\U0001F697", "a\U0001F697b"}},
        {"a line break", "1\n2", {"1", "1\n", "1\n2"}},
        {"a stray byte counts alone", "x\xC3", {"x", "x\xC3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        box->ShowMessage(c.text);
        box->ShowSentense();
        for (size_t i = 0; i < c.shown.size(); ++i) {
            EXPECT_EQ(body(), c.shown[i]) << "frame " << i;
            frame();
        }
        EXPECT_EQ(body(), c.text);
        // Hiding clears the pending message and closes the box, so the next case starts like the
        // first.
        box->HideDialogue();
    }
}

TEST_F(Box, ClosesShowDelaySecondsOfGameTimeAfterTheLastCharacter) {
    box->ShowMessage("Ticket");
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(body(), "") << "opening types nothing by itself";
    box->ShowSentense();
    // "Ticket" has six characters: one came with the call, five come with these frames. The close
    // is scheduled one frame later.
    frames(5);
    EXPECT_EQ(body(), "Ticket");
    EXPECT_FALSE(box->isInvoking("HideDialogue"));
    frame();
    EXPECT_TRUE(box->isInvoking("HideDialogue")) << "scheduled in the frame after the last character";
    int n = framesUntilClosed();
    EXPECT_NEAR(n, 120, 1) << "2 s at 60 frames a second";
    EXPECT_FALSE(box->showMessage);
}

TEST_F(Box, APauseHoldsTheCloseButNotTheTyping) {
    world.time().timeScale = 0;
    box->ShowMessage("Paused");
    box->ShowSentense();
    // Ten seconds' worth of frames pass with game time standing still. The typing finishes, but
    // the whole 2 s of the delay are still to run once timeScale is 1 again.
    frames(600);
    EXPECT_EQ(body(), "Paused");
    EXPECT_TRUE(isOpen());
    world.time().timeScale = 1;
    EXPECT_NEAR(framesUntilClosed(), 121, 1);
}

TEST_F(Box, AnEmptyMessageClearsTheBodyAndSchedulesTheCloseAtOnce) {
    // Old text in the body shows that an empty message really clears it. With nothing to type, the
    // 120 frames count from the call.
    box->dialogueText->text = "old";
    box->ShowMessage("");
    box->ShowSentense();
    EXPECT_EQ(body(), "");
    EXPECT_NEAR(framesUntilClosed(), 120, 1);
}

TEST_F(Box, ShowingAgainWhileTypingStartsFromAnEmptyBody) {
    box->ShowMessage("abcdef");
    box->ShowSentense();
    frames(2);
    EXPECT_EQ(body(), "abc");
    // The first typing must stop here: if it went on beside the new one, both would add characters
    // and the body would not end as "abcdef".
    box->ShowSentense();
    EXPECT_EQ(body(), "a");
    frames(6);
    EXPECT_EQ(body(), "abcdef");
}

TEST_F(Box, APendingMessageIsTypedAgainUntilTheBoxHides) {
    DialogueData record{"Officer", {"Drive carefully.", "Second"}};
    box->ShowMessage("Fine : $ 200");
    box->ShowDialogue(record);
    box->ShowSentense();
    EXPECT_EQ(box->nameText->text, "Officer");
    frames(20);
    EXPECT_EQ(body(), "Fine : $ 200");
    // Showing the message does not use it up, so it is typed a second time and still goes before
    // the record. HideDialogue drops it, and then the record's first sentence has its turn.
    box->ShowSentense();
    frames(20);
    EXPECT_EQ(body(), "Fine : $ 200");
    box->HideDialogue();  // as a button would: at once
    EXPECT_FALSE(isOpen());
    box->ShowDialogue(record);
    box->ShowSentense();
    frames(20);
    EXPECT_EQ(body(), "Drive carefully.");
}

TEST_F(Box, AnEarlierCloseDoesNotCutANewerMessageShort) {
    box->ShowMessage("first");
    box->ShowSentense();
    // "first" is complete after 4 frames and its close is scheduled in the fifth, so it falls due
    // near frame 125 and is still pending now.
    frames(100);  // typed, its close is due 2 s after it
    ASSERT_TRUE(box->isInvoking("HideDialogue"));
    // The box is open, so no opening will ask for the new text: it is typed at once.
    box->ShowMessage("second one");
    EXPECT_FALSE(box->isInvoking("HideDialogue"));
    EXPECT_EQ(body(), "s");
    int n = framesUntilClosed();
    // The new text has ten characters, the first typed in the call: nine frames of typing, one to
    // schedule the close and 120 of delay make 130.
    EXPECT_NEAR(n, 10 + 120, 1) << "closes 2 s after the newer text, not the earlier";
    EXPECT_EQ(body(), "second one");
}

TEST_F(Box, EveryWayOfShowingCallsOffAPendingClose) {
    DialogueData record{"Guide", {"Hello"}};
    struct Case {
        const char* what;
        std::function<void()> show;
    } cases[] = {
        {"ShowMessage", [&] { box->ShowMessage("again"); }},
        {"ShowDialogue", [&] { box->ShowDialogue(record); }},
        {"ShowSentense", [&] { box->ShowSentense(); }},
        {"StartConversation", [&] { box->StartConversation(record); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        box->ShowMessage("x");
        box->ShowSentense();
        // The close of "x" falls due near frame 121, so the 30 frames after the call under test
        // would reach it if it had not been called off.
        frames(110);  // the close of "x" is due 2 s after its one character
        ASSERT_TRUE(box->isInvoking("HideDialogue"));
        c.show();
        frames(30);
        EXPECT_TRUE(isOpen()) << "the close of \"x\" would have come by now";
        box->HideDialogue();
        // Longer than the 2 s delay, so nothing scheduled by this case can close the box of the
        // next one.
        frames(200);
    }
}

TEST_F(Box, WithoutARecordAMessageIsTypedAndWithNeitherNothingIsShown) {
    box->ShowMessage("Message only");
    box->ShowSentense();
    frames(20);
    EXPECT_EQ(body(), "Message only");
    EXPECT_EQ(box->nameText->text, "name in the scene");
    box->HideDialogue();

    box->dialogueText->text = "kept";
    // A record without sentences still sets the name. ShowSentense then finds nothing to type,
    // logs that and leaves the body alone, but it does schedule the close: 20 of its 120 frames
    // have passed when the count below starts.
    box->ShowDialogue(DialogueData{"Nobody", {}});
    box->ShowSentense();
    EXPECT_TRUE(platform::log::contains("no message and no sentence to show"));
    frames(20);
    EXPECT_EQ(body(), "kept");
    EXPECT_EQ(box->nameText->text, "Nobody");
    EXPECT_NEAR(framesUntilClosed(), 100, 1) << "the open box still closes after its delay";
}

TEST_F(Box, AConversationTypesOneSentenceACallAndClosesAfterTheLast) {
    DialogueData record{"Mechanic", {"One", "Two", "Three"}};
    // Set by hand to show that a conversation types its own sentences although a message is
    // pending, and that ending it leaves the flag as it was.
    box->showMessage = true;
    box->StartConversation(record);
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(box->nameText->text, "Mechanic");
    EXPECT_EQ(box->dialogue, nullptr) << "the conversation's record is not kept";
    frames(10);
    EXPECT_EQ(body(), "One");
    EXPECT_FALSE(box->isInvoking("HideDialogue")) << "a conversation waits for its button";
    for (const char* next : {"Two", "Three"}) {
        box->DisplayNextSentense();
        frames(10);
        EXPECT_EQ(body(), next);
        EXPECT_TRUE(isOpen());
    }
    box->DisplayNextSentense();
    EXPECT_FALSE(isOpen());
    EXPECT_TRUE(box->showMessage) << "ending a conversation keeps a pending message";
    // One call more on the closed box must change nothing: it stays closed and keeps the last
    // sentence.
    box->DisplayNextSentense();
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(body(), "Three");

    box->StartConversation(DialogueData{"Silent", {}});
    EXPECT_FALSE(isOpen()) << "opened and closed in the same call";
    EXPECT_EQ(box->nameText->text, "Silent");
}

TEST_F(Box, ATriggerShowsItsRecordAfterItsDelayOnEveryEnabling) {
    platform::Object* o = world.createObject("Help Trigger");
    // Kept inactive while its fields are filled in, so that the first enabling already finds the
    // box, the delay and the record.
    o->setActive(false);
    auto* trigger = o->addComponent<dialogue::DialogueTrigger>();
    trigger->showOnEnable = true;
    trigger->delay = 0.5f;
    trigger->dialogueManager = box;
    trigger->dialogue = DialogueData{"Coach", {"Collect every checkpoint."}};
    o->setActive(true);
    // Switching the object off does not call off the show that is waiting, so the two enablings
    // lead to two calls.
    o->setActive(false);
    o->setActive(true);
    // The delay of 0.5 s is 30 frames: after 29 the box must still be closed, and two more lead
    // past the moment.
    frames(29);
    EXPECT_FALSE(isOpen());
    frames(2);
    EXPECT_TRUE(isOpen());
    ASSERT_NE(box->dialogue, nullptr);
    EXPECT_EQ(box->dialogue->name, "Coach");
    // The second enabling's call came too: it typed the sentence on the open box.
    frames(30);
    EXPECT_EQ(body(), "Collect every checkpoint.");

    trigger->showOnEnable = false;
    box->HideDialogue();
    o->setActive(false);
    o->setActive(true);
    frames(60);
    EXPECT_FALSE(isOpen());
    // ShowConversation ignores the delay and showOnEnable: the box is open and the first character
    // typed when the call returns.
    trigger->ShowConversation();
    EXPECT_TRUE(isOpen());
    EXPECT_EQ(body(), "C");
}

}  // namespace
