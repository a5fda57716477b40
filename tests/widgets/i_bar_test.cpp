/*
 * Checks how percentages written to a bar come out as x scale, label text and log lines, and how a
 * two-state button picks its sprite and word. The Bar fixture builds a bar with two child objects
 * and a label in its own world. A test writes values, steps the world by hand so the animations
 * can run, then reads the scale back, where 1 stands for 100 percent.
 */
#include "widgets/i_bar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/sprite.h"
#include "widgets/i_button.h"

using widgets::iBar;

namespace {

// NaN compares false with every number, so a plain "above 100" test would let it through; it needs
// a case of its own.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class Bar : public ::testing::Test {
protected:
    // Both child objects start at x scale 0, so a length seen later was written by the bar. The
    // label starts as "scene text", which tells a label the bar left alone from one it wrote.
    // Calling this again points the fixture's members at a new bar in the same world.
    iBar* make(iBar::BarType type, float speed = 1) {
        platform::Object* o = world.createObject("Bar");
        bar = o->addComponent<iBar>();
        bar->Bars = type;
        bar->BarSpeed = speed;
        current = world.createObject("Current", o);
        current->setLocalScale({0, 1, 1});
        max = world.createObject("Max", o);
        max->setLocalScale({0, 1, 1});
        label = world.createObject("Label", o)->addComponent<platform::Label>();
        label->text = "scene text";
        bar->currentBar = current;
        bar->maxBar = max;
        bar->barPercentageText = label;
        return bar;
    }
    void seconds(float s) {
        // Rounding keeps a quotient that falls just under a whole number from losing a step: 2.5 s
        // gives 50 steps of 0.05 s.
        for (int i = 0; i < static_cast<int>(std::lround(s / 0.05f)); ++i) {
            world.step(0.05f);
        }
    }

    platform::World world;
    iBar* bar = nullptr;
    platform::Object* current = nullptr;
    platform::Object* max = nullptr;
    platform::Label* label = nullptr;
};

struct Write {
    bool toMax;
    float value;
};

TEST_F(Bar, WrittenValuesReachTheScreenUnlessAbove100OrNotANumber) {
    struct Case {
        const char* what;
        iBar::BarType type;
        std::vector<Write> writes;
        float current, max;            // stored values afterwards
        float currentScale, maxScale;  // bar lengths once the animations are over
        const char* label;
    } cases[] = {
        {"100 fills the bar", iBar::SingleWithText, {{false, 100}}, 100, 0, 1, 0, "100 %"},
        {"100.01 is dropped", iBar::SingleWithText, {{false, 40}, {false, 100.01f}}, 40, 0, 0.4f, 0, "40 %"},
        {"NaN is dropped", iBar::SingleWithText, {{false, 40}, {false, kNaN}}, 40, 0, 0.4f, 0, "40 %"},
        {"a decimal value", iBar::SingleWithText, {{false, 66.5f}}, 66.5f, 0, 0.665f, 0, "66.5 %"},
        {"0 empties a single bar", iBar::Single, {{false, 50}, {false, 0}}, 0, 0, 0, 0, "scene text"},
        {"a negative value is kept", iBar::Single, {{false, -10}}, -10, 0, -0.1f, 0, "scene text"},
        {"the later of two writes wins",
         iBar::Single,
         {{false, 80}, {false, 30}},
         30,
         0,
         0.3f,
         0,
         "scene text"},
        {"current then maximum",
         iBar::DoubbleWithText,
         {{false, 55}, {true, 90}},
         55,
         90,
         0.55f,
         0.9f,
         "55 %"},
        {"a maximum above 100 is dropped",
         iBar::Doubble,
         {{true, 70}, {true, 120}},
         0,
         70,
         0,
         0.7f,
         "scene text"},
        {"the text bar shows the current value", iBar::Text, {{true, 40}}, 0, 40, 0, 0, "0 %"},
        {"a point bar only stores", iBar::PointBar, {{false, 70}, {true, 80}}, 70, 80, 0, 0, "scene text"},
    };
    // Writes are applied back to back, with no step between them, so 80 followed by 30 must end at
    // 0.3. A dropped write must leave the earlier one whole: 40 followed by 100.01 keeps 40
    // stored, 0.4 on screen and "40 %" in the label.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make(c.type);
        for (const Write& w : c.writes) {
            if (w.toMax) {
                bar->MaxValue(w.value);
            } else {
                bar->CurrentValue(w.value);
            }
        }
        seconds(2.5f);
        EXPECT_FLOAT_EQ(bar->CurrentValue(), c.current);
        EXPECT_FLOAT_EQ(bar->MaxValue(), c.max);
        EXPECT_NEAR(current->localScale().x, c.currentScale, 1e-4f);
        EXPECT_NEAR(max->localScale().x, c.maxScale, 1e-4f);
        EXPECT_EQ(label->text, c.label);
    }
}

TEST_F(Bar, TheLaterOfTwoQuickWritesIsWhatStaysOnScreen) {
    make(iBar::Single);
    bar->CurrentValue(80);
    // Six steps leave the run towards 0.8 unfinished when the second write arrives.
    seconds(0.3f);
    bar->CurrentValue(20);
    // Both animations run for a while; the one started last writes last, every frame.
    for (int i = 0; i < 40; ++i) {
        world.step(0.05f);
    }
    EXPECT_NEAR(current->localScale().x, 0.2f, 1e-4f);
}

TEST_F(Bar, DoubleBarsGrowTheCurrentBarIntoTheMaximumAtHalfSpeed) {
    make(iBar::Doubble, 0.5f);
    bar->CurrentValue(50);
    bar->MaxValue(100);
    seconds(0.5f);
    // The maximum is written second but is full after 10 steps, while the current bar is still
    // short of its 0.5; 10 more steps bring it there.
    EXPECT_NEAR(max->localScale().x, 1, 1e-4f);
    EXPECT_LT(current->localScale().x, 0.5f);
    seconds(0.5f);
    EXPECT_NEAR(current->localScale().x, 0.5f, 1e-4f);
}

TEST_F(Bar, BarsKeepTheirHeightAndDepth) {
    make(iBar::Single);
    // Height and depth differ from 1 and from each other, so code that resets them to 1 or swaps
    // them fails here.
    current->setLocalScale({0, 2, 3});
    bar->CurrentValue(25);
    seconds(1.5f);
    EXPECT_NEAR(current->localScale().x, 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(current->localScale().y, 2);
    EXPECT_FLOAT_EQ(current->localScale().z, 3);

    bar->setValue(50);  // at once, and the stored value is not touched
    EXPECT_EQ(current->localScale(), (platform::Vec3{0.5f, 2, 3}));
    EXPECT_FLOAT_EQ(bar->CurrentValue(), 25);
}

TEST_F(Bar, APointBarLogsTenthsOfItsRoundedValue) {
    make(iBar::PointBar);
    // The log history outlives a single test's world, so an old "Points" line could otherwise
    // satisfy the checks below.
    platform::log::clearHistory();
    bar->setPointBar(57);
    EXPECT_TRUE(platform::log::contains("Points = 5"));
    // Tenths are cut towards zero: -57 gives -5, where rounding down would give -6.
    bar->setPointBar(-57);
    EXPECT_TRUE(platform::log::contains("Points = -5"));
    EXPECT_EQ(label->text, "scene text");
}

TEST(Button, HasNoStateUntilSwitchedThenShowsTheSpriteOfItsState) {
    platform::World world;
    platform::Object* o = world.createObject("Sound Button");
    auto* image = o->addComponent<platform::Image>();
    auto* button = o->addComponent<widgets::iButton>();
    button->OnImage = platform::Sprite::generate("circle");
    button->OffImage = platform::Sprite::generate("white");
    EXPECT_FALSE(button->state.has_value());
    EXPECT_EQ(image->sprite, nullptr);

    button->SetOnState();
    // Setting the same state twice must leave it On; a setter that toggled would end up Off.
    button->SetOnState();
    EXPECT_EQ(button->state, "On");
    EXPECT_EQ(image->sprite, button->OnImage);
    button->SetOffState();
    EXPECT_EQ(button->state, "Off");
    EXPECT_EQ(image->sprite, button->OffImage);

    // A label beside the switch reads its state in words.
    auto* word = world.createObjectWith<platform::Label>("State", o);
    // This label is added after the button has already been switched, so a button that looked for
    // its label once, when it was created, would miss it.
    word->text = "?";
    button->SetOnState();
    EXPECT_EQ(word->text, "ON");
    button->SetOffState();
    EXPECT_EQ(word->text, "OFF");
}

}  // namespace
