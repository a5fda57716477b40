#include "menus/menu_focus.h"

#include "menu_fixture.h"
#include "menus/exit_dialogue.h"
#include "menus/focus_scope.h"
#include "platform/services/sdk_runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/toggle.h"

namespace {

using platform::Key;
using platform::Object;

// A canvas with a screen of buttons in a grid and a focus frame, keys fed as a player would.
class Focus : public menustest::MenuWorld {
protected:
    Object* element(platform::World& w, const std::string& name, Object* parent, platform::Vec2 at) {
        Object* o = w.createObject(name, parent);
        auto* rect = o->addComponent<platform::RectTransform>();
        rect->anchoredPosition = at;
        rect->sizeDelta = {150, 80};
        o->addComponent<platform::Image>();
        return o;
    }
    Object* button(platform::World& w, const std::string& name, Object* parent, platform::Vec2 at) {
        Object* o = element(w, name, parent, at);
        // The name is captured by value, since a click comes long after this call has returned.
        o->addComponent<platform::Button>()->onClick.addListener([this, name] { pressed.push_back(name); });
        return o;
    }
    // A 2 x 2 grid (A B over C D) and a back button below, on one screen.
    void build(bool keepLeftRight = false) {
        // Capturing by reference works because load() runs the builder before it returns, while
        // keepLeftRight is still alive.
        load([&](platform::World& w) {
            canvas = w.createObject("Canvas");
            canvas->addComponent<platform::Canvas>();
            Object* screen = w.createObject("Screen", canvas);
            screen->addComponent<platform::RectTransform>()->sizeDelta = {1280, 720};
            scope = screen->addComponent<menus::FocusScope>();
            scope->keepLeftRight = keepLeftRight;
            // Positive y is up: A and B at 100 sit above C and D at 0.
            button(w, "A", screen, {-100, 100});
            button(w, "B", screen, {100, 100});
            button(w, "C", screen, {-100, 0});
            button(w, "D", screen, {100, 0});
            scope->backButton = button(w, "Back", screen, {-500, -300});
            focus = w.createObjectWith<menus::MenuFocus>("MenuManager");
            focus->marker = w.createObject("Frame", canvas);
            focus->marker->addComponent<platform::RectTransform>();
        });
        step(2);
    }
    void tap(Key key) {
        // The key stays up for a full frame before the next tap, so the same key tapped twice, as
        // in Right, Right, counts as two presses.
        world.input().press(key);
        step();
        world.input().release(key);
        step();
    }
    std::string focused() const { return focus->focused ? focus->focused->name() : "(none)"; }

    Object* canvas = nullptr;
    menus::FocusScope* scope = nullptr;
    menus::MenuFocus* focus = nullptr;
    std::vector<std::string> pressed;
};

TEST_F(Focus, ArrowsMoveToTheNearestControlAndReturnPressesIt) {
    build();
    EXPECT_EQ(focused(), "A") << "the top left control first";
    EXPECT_EQ(focus->marker->parent(), focus->focused.get()) << "the frame sits on the focused control";
    struct Step {
        Key key;
        const char* focus;
    } steps[] = {{Key::Right, "B"},   {Key::Right, "B"}, {Key::Down, "D"}, {Key::Left, "C"},
                 {Key::Down, "Back"}, {Key::Up, "C"},    {Key::Up, "A"},   {Key::Up, "A"}};
    for (const Step& s : steps) {
        tap(s.key);
        EXPECT_EQ(focused(), s.focus) << platform::keyName(s.key);
    }
    EXPECT_TRUE(pressed.empty());
    tap(Key::Return);
    EXPECT_EQ(pressed, std::vector<std::string>{"A"});
    tap(Key::Escape);
    EXPECT_EQ(pressed, (std::vector<std::string>{"A", "Back"})) << "Escape presses the back button";
}

// The gamepad: the D-pad as the arrows, A as Return, B as Escape, and a push of the left stick one
// step however long it is held; the stick has to come back before the next step.
TEST_F(Focus, TheGamepadMovesAndPressesAsTheKeysDo) {
    build();
    auto pad = [this](platform::PadButton b) {
        world.input().padPress(b);
        step();
        world.input().padRelease(b);
        step();
    };
    pad(platform::PadButton::Right);
    EXPECT_EQ(focused(), "B");
    auto stick = [this](float x, float y, int frames) {
        world.input().padSteer = x;
        world.input().padVertical = y;
        for (int i = 0; i < frames; ++i) {
            step();
        }
    };
    stick(0, 0.9f, 30);
    EXPECT_EQ(focused(), "D") << "one step for a push held half a second";
    stick(0, 0.4f, 2);
    stick(0, 0.9f, 2);
    EXPECT_EQ(focused(), "D") << "not back near the middle: no second step";
    stick(0, 0.1f, 2);
    stick(-0.8f, 0.2f, 2);
    EXPECT_EQ(focused(), "C");
    stick(0, 0, 1);
    EXPECT_TRUE(pressed.empty());
    pad(platform::PadButton::A);
    EXPECT_EQ(pressed, std::vector<std::string>{"C"});
    pad(platform::PadButton::B);
    EXPECT_EQ(pressed, (std::vector<std::string>{"C", "Back"})) << "B presses the back button";
    EXPECT_FALSE(world.input().keyboardUsed()) << "a gamepad is no keyboard";
}

// A control laid over the focused one (the garage's lock over Select on a locked vehicle) takes the
// focus; when it goes, the scope's first choice has it again.
TEST_F(Focus, AControlLaidOverTheFocusedOneTakesTheFocus) {
    build();
    scope->firstSelected = world.find("Canvas/Screen/C");
    tap(Key::Down);
    ASSERT_EQ(focused(), "C");
    Object* over = button(world, "Over", world.find("Canvas/Screen"), {-100, 0});
    step(2);
    EXPECT_EQ(focused(), "Over");
    tap(Key::Return);
    EXPECT_EQ(pressed, std::vector<std::string>{"Over"});
    over->setActive(false);
    step(2);
    EXPECT_EQ(focused(), "C");
}

TEST_F(Focus, AScreenThatKeepsLeftAndRightMovesTheFocusUpAndDownOnly) {
    build(true);
    tap(Key::Right);
    // B lies to the right of A, so staying on A is the effect of the flag.
    EXPECT_EQ(focused(), "A");
    tap(Key::Down);
    EXPECT_EQ(focused(), "C");
}

TEST_F(Focus, TheDialogAKeyOpensTakesTheNextKeysAndCoversTheScreen) {
    build();
    // The exit dialog opens on Escape in the screen's own frame step; Escape also closes it from its
    // scope, so the opening key must not be taken a second time.
    Object* dialog = world.createObject("Dialog", canvas);
    dialog->setActive(false);
    dialog->addComponent<platform::RectTransform>()->sizeDelta = {1280, 720};
    dialog->addComponent<platform::Image>();  // covers the screen
    auto* dialogScope = dialog->addComponent<menus::FocusScope>();
    Object* no = button(world, "No", dialog, {0, -200});
    dialogScope->backButton = no;
    no->getComponent<platform::Button>()->onClick.addListener([dialog] { dialog->setActive(false); });
    scope->object().addComponent<menus::ExitDialogue>()->dialogue = dialog;
    scope->backButton = nullptr;
    step();

    tap(Key::Escape);
    EXPECT_TRUE(dialog->activeSelf());
    EXPECT_TRUE(pressed.empty());
    EXPECT_EQ(focused(), "No");
    // The dialog's interstitial is on top: the keys are its own until it is gone.
    tap(Key::Return);
    EXPECT_TRUE(pressed.empty()) << "a key reached the dialog under the ad";
    platform::closeAd();
    step();
    tap(Key::Up);
    EXPECT_EQ(focused(), "No") << "the screen's buttons under the dialog are out of reach";
    tap(Key::Return);
    EXPECT_EQ(pressed, std::vector<std::string>{"No"});
    EXPECT_FALSE(dialog->activeSelf());
    step();
    EXPECT_EQ(focused(), "A") << "back on the screen";
}

TEST_F(Focus, NoScopeNoFocusAndTheFrameGoesHome) {
    build();
    scope->object().setActive(false);
    step();
    EXPECT_EQ(focused(), "(none)");
    EXPECT_FALSE(focus->marker->activeSelf());
    // The frame was a child of A until now; it returns to the canvas it was created under.
    EXPECT_EQ(focus->marker->parent(), canvas);
}

}  // namespace
