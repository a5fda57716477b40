/*
 * Builds a small UI tree and checks how nested canvas groups act on the elements under them. Each
 * test changes the outer or inner group, then reads the outcome from the draw list, from a hit
 * test, or from the names that button listeners append to the shared click record. Every element
 * is centred on (640, 360), so one tap position lies over the inner button and the larger one
 * behind it, and the record tells which of them reacted.
 */
#include "platform/ui/canvas_group.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/event_trigger.h"
#include "ui_fixture.h"

using namespace platform;

namespace {

// A dialog (group) holding a panel (group) holding a button; another button lies below the dialog.
class Groups : public nytest::UiFixture {
protected:
    Groups() {
        below = image("Below", {0, 0}, {400, 400});
        below->addComponent<Button>()->onClick.addListener([this] { clicks.push_back("below"); });
        dialog = element("Dialog", {0, 0}, {600, 600});
        outer = dialog->addComponent<CanvasGroup>();
        panel = element("Panel", {0, 0}, {300, 300}, dialog);
        inner = panel->addComponent<CanvasGroup>();
        ok = image("Ok", {0, 0}, {100, 50}, panel);
        // The button's own alpha of 0.8 takes part in the product, so two groups at 0.5 give 0.8 *
        // 0.5 * 0.5 = 0.2.
        ok->getComponent<Image>()->color = {1, 0, 0, 0.8f};
        ok->addComponent<Button>()->onClick.addListener([this] { clicks.push_back("ok"); });
    }
    // Returns -1 when the button is absent from the draw list, which no drawn alpha can be
    // mistaken for.
    float alphaOfOk() {
        for (const DrawItem& d : ui.collectDrawList()) {
            if (d.object == ok) {
                return d.color.a;
            }
        }
        return -1;
    }

    Object* below = nullptr;
    Object* dialog = nullptr;
    Object* panel = nullptr;
    Object* ok = nullptr;
    CanvasGroup* outer = nullptr;
    CanvasGroup* inner = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(Groups, AlphasMultiply) {
    outer->alpha = 0.5f;
    inner->alpha = 0.5f;
    EXPECT_FLOAT_EQ(alphaOfOk(), 0.2f);
    EXPECT_FLOAT_EQ(CanvasGroup::alphaOf(*panel), 0.25f);
    inner->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(alphaOfOk(), 0.4f);
    // A disabled group contributes neither its alpha nor its ignoreParentGroups flag. The result
    // stays 0.8 * 0.5 = 0.4, but the 0.5 now comes from the outer group.
    inner->setEnabled(false);
    EXPECT_FLOAT_EQ(alphaOfOk(), 0.4f);  // the outer group again
}

TEST_F(Groups, InvisibleBranchIsNotDrawnButStillTakesThePointer) {
    outer->alpha = 0;
    EXPECT_FLOAT_EQ(alphaOfOk(), -1);
    tap({640, 360});
    EXPECT_EQ(clicks, (std::vector<std::string>{"ok"}));
}

TEST_F(Groups, NonInteractableGroupAboveBlocksClicks) {
    outer->interactable = false;
    tap({640, 360});
    EXPECT_TRUE(clicks.empty());  // neither the locked button nor the one below it
    EXPECT_FALSE(ok->getComponent<Button>()->isInteractable());
    outer->interactable = true;
    inner->interactable = false;
    // Press is called directly, without a pointer, so the button itself has to consult its groups.
    ok->getComponent<Button>()->Press();
    EXPECT_TRUE(clicks.empty());
    // With the parents ignored, the outer lock stops at the inner group and the button works
    // again.
    inner->ignoreParentGroups = true;
    outer->interactable = false;
    inner->interactable = true;
    tap({640, 360});
    EXPECT_EQ(clicks, (std::vector<std::string>{"ok"}));
}

TEST_F(Groups, NonInteractableGroupSilencesTriggers) {
    int downs = 0;
    ok->addComponent<EventTrigger>()->addListener(EventTriggerType::PointerDown,
                                                  [&](PointerEvent&) { ++downs; });
    inner->interactable = false;
    tap({640, 360});
    EXPECT_EQ(downs, 0);
    // The second tap proves the listener was attached all along and only the group kept it silent.
    inner->interactable = true;
    tap({640, 360});
    EXPECT_EQ(downs, 1);
}

TEST_F(Groups, GroupLettingThePointerThroughReachesBelow) {
    // The inner group keeps its default, so the outer setting alone opens the whole branch to the
    // pointer.
    outer->blocksPointer = false;
    tap({640, 360});
    EXPECT_EQ(clicks, (std::vector<std::string>{"below"}));
    EXPECT_EQ(ui.hitTest({640, 360}), below);
}

}  // namespace
