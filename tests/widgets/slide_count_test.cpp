/*
 * Checks labels that count from 0 to the number in their text, and elements that slide from a
 * start position to their resting place. Control passes along a chain: activating a row puts it at
 * its start, its arrival starts the count of the label below it, the end of that count ends the
 * slide, and the row linked through playWhenThisEnds then sets off. GetNumber comes before Count,
 * since it reads the target and sets a readable label to 0. Tests step the world by hand and
 * expect exact frame counts where they can.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/world.h"
#include "platform/ui/format.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "widgets/i_count_animation.h"
#include "widgets/i_rect_animation.h"

using platform::Vec2;
using widgets::iCountAnimation;
using widgets::iRectAnimation;

namespace {

// At 4000 units a second a slide covers about 66.7 units in one such frame, and a count at 1000 a
// second gains about 16.7.
constexpr float kFrame = 1.0f / 60.0f;

// A panel's rows on a paused game: every step passes real time while the time scale is 0.
class Rows : public ::testing::Test {
protected:
    // With scaled time standing still, an animation that used it would stay at its start and fail
    // these tests.
    Rows() { world.time().timeScale = 0; }

    // An element resting at `at`, sliding in from `from`, optionally with a number label below it.
    iRectAnimation* row(const std::string& name, Vec2 at, iRectAnimation::SlideFrom from,
                        const char* number = nullptr, bool actWhenEnabled = true) {
        platform::Object* o = world.createObject(name);
        // The object is switched off before its components are added, so the slide is first
        // enabled by the test's own setActive(true), when its resting position and direction are
        // already set.
        o->setActive(false);
        o->addComponent<platform::RectTransform>()->anchoredPosition = at;
        auto* slide = o->addComponent<iRectAnimation>();
        slide->slideFrom = from;
        slide->actWhenEnabled = actWhenEnabled;
        if (number) {
            platform::Object* value = world.createObject("Value", o);
            value->addComponent<platform::Label>()->text = number;
            value->addComponent<iCountAnimation>();
        }
        return slide;
    }
    // Gives null for a row built without a number, which callers use to skip it.
    static iCountAnimation* countOf(iRectAnimation* slide) {
        return slide->object().getComponentInChildren<iCountAnimation>();
    }
    static Vec2 at(iRectAnimation* slide) { return slide->getRect->anchoredPosition; }
    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) {
            world.step(dt);
        }
    }

    platform::World world;
};

TEST_F(Rows, ALabelCountsUpToItsNumberOnRealTime) {
    struct Case {
        const char* text;
        float value;       // read by GetNumber
        const char* zero;  // shown after GetNumber
        int frames;        // 0.1 s frames until the count ends
        const char* end;
    } cases[] = {
        {"2500", 2500, "0", 25, "2500"},
        {"0", 0, "0", 1, "0"},
        {"  1,250.5 ", 1250.5f, "0", 13, "1251"},
        {"+40", 40, "0", 1, "40"},
        {"-12", -12, "0", 1, "-12"},
        {"12-", -12, "0", 1, "-12"},
        {"twelve", 0, "twelve", 1, "0"},
        {"", 0, "", 1, "0"},
        {"1.5.2", 0, "1.5.2", 1, "0"},
    };
    // Numbers are read the same whatever the device's language.
    platform::format::setLocale("de");
    // At 1000 a second a 0.1 s frame adds 100, so 2500 takes 25 frames and 1250.5 takes 13, ending
    // on the rounded 1251. Negative and unreadable texts finish in one frame. An unreadable text
    // stays on the label until the count replaces it with 0. German writes the decimal point as a
    // comma, yet "1,250.5" must still read as 1250.5.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        platform::Object* o = world.createObject("Value");
        auto* label = o->addComponent<platform::Label>();
        // The text goes in before the count component is added, because originalText is expected
        // to hold it right afterwards.
        label->text = c.text;
        auto* count = o->addComponent<iCountAnimation>();
        EXPECT_EQ(count->originalText, c.text);
        count->GetNumber();
        EXPECT_FLOAT_EQ(count->originalValue, c.value);
        EXPECT_EQ(label->text, c.zero);
        frames(3, 0.1f);
        EXPECT_EQ(label->text, c.zero) << "no count before Count";
        count->Count();
        // For a one-frame case this runs no frames, so it checks that Count itself does not end
        // the animation.
        frames(c.frames - 1, 0.1f);
        EXPECT_FALSE(count->endedAnimation);
        frames(1, 0.1f);
        EXPECT_TRUE(count->endedAnimation);
        EXPECT_FALSE(count->enabled());
        EXPECT_EQ(label->text, c.end);
    }
    // The locale is shared beyond this test's world, so it is put back for later tests. A failed
    // EXPECT does not leave the function, so this line is still reached.
    platform::format::setLocale("en");
}

TEST_F(Rows, CountingShowsRisingWholeNumbersAndTicksUntilTheEnd) {
    platform::Object* o = world.createObject("Value");
    auto* label = o->addComponent<platform::Label>();
    label->text = "2500";
    auto* count = o->addComponent<iCountAnimation>();
    auto* tick = o->addComponent<platform::AudioSource>();
    tick->playOnAwake = false;
    // A looping clip does not run out by itself, so isPlaying turning false shows that the count
    // stopped it.
    tick->loop = true;
    tick->clip = std::make_shared<platform::AudioClip>();
    tick->clip->samples.assign(4410, 0.1f);
    count->countingAudioSource = tick;
    count->GetNumber();
    count->Count();
    EXPECT_TRUE(tick->ignoreListenerPause);
    EXPECT_TRUE(tick->ignoreListenerVolume);
    int last = 0;
    int frame = 0;
    // The cap turns a count that does not end into a failure instead of a hang.
    while (!count->endedAnimation && frame < 1000) {
        frames(1);
        ++frame;
        int shown = std::stoi(label->text);
        EXPECT_GT(shown, last);
        EXPECT_EQ(label->text, std::to_string(shown)) << "whole numbers, no separators";
        EXPECT_EQ(tick->isPlaying(), !count->endedAnimation);
        last = shown;
    }
    // 2.5 s at 1000 a second, give or take the rounding of a frame's share.
    EXPECT_NEAR(frame, 150, 1);
    EXPECT_EQ(label->text, "2500");
}

TEST_F(Rows, ElementsWaitAtAbsoluteStartPositionsAndSlideHome) {
    struct Case {
        iRectAnimation::SlideFrom from;
        Vec2 rest, start;
        int frames;  // 1/60 s frames to arrive at 4000 units a second
    } cases[] = {
        {iRectAnimation::Top, {120, -40}, {120, 500}, 9},
        {iRectAnimation::Buttom, {120, -40}, {120, -500}, 7},
        {iRectAnimation::Left, {200, 10}, {-1000, 10}, 18},
        {iRectAnimation::Right, {0, 10}, {1000, 10}, 15},
    };
    // Frames are the distance divided by 66.7, rounded up: Top covers 540 units in 9, Buttom 460
    // in 7, Left 1200 in 18, Right 1000 in 15. The start is fixed on the sliding axis whatever the
    // rest position, and the other coordinate is kept.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        iRectAnimation* slide = row("Row", c.rest, c.from);
        slide->object().setActive(true);
        EXPECT_EQ(slide->originalPosition, c.rest);
        EXPECT_EQ(at(slide), c.start);
        frames(c.frames - 1);
        EXPECT_NE(at(slide), c.rest);
        EXPECT_FALSE(slide->endedAnimation);
        // The last step must land exactly on the resting place, though a full step would usually
        // overshoot it.
        frames(1);
        EXPECT_EQ(at(slide), c.rest);
        EXPECT_TRUE(slide->endedAnimation);
    }
}

TEST_F(Rows, ASlideStartsOnlyWhenAnimatedUnlessItActsWhenEnabled) {
    iRectAnimation* slide = row("Row", {0, 0}, iRectAnimation::Left, nullptr, false);
    slide->object().setActive(true);
    // Twice the 15 frames the slide needs, so standing still is no matter of timing.
    frames(30);
    EXPECT_EQ(at(slide), (Vec2{-1000, 0}));
    slide->Animate();
    frames(15);
    EXPECT_EQ(at(slide), (Vec2{0, 0}));
    EXPECT_TRUE(slide->endedAnimation);
    EXPECT_FALSE(slide->enabled()) << "a finished slide without a label stops";
}

TEST_F(Rows, EachRowWaitsForTheRowAboveToArriveAndCount) {
    iRectAnimation* a = row("Earning Row", {0, 50}, iRectAnimation::Left, "290");
    iRectAnimation* b = row("Bonus Row", {0, 5}, iRectAnimation::Right, "40");
    iRectAnimation* c = row("Total Row", {0, -52}, iRectAnimation::Buttom);
    b->playWhenThisEnds = a;
    c->playWhenThisEnds = b;
    for (iRectAnimation* r : {a, b, c}) {
        r->object().setActive(true);
        if (iCountAnimation* count = countOf(r)) {
            count->GetNumber();
        }
    }
    frames(15);  // 1000 units at 4000 a second
    EXPECT_EQ(at(a), (Vec2{0, 50}));
    EXPECT_TRUE(countOf(a)->actNow) << "arriving starts the label's count";
    EXPECT_FALSE(a->endedAnimation);
    // Arrival alone does not end a row with a label: 290 takes 0.29 s, about 17.4 frames, and the
    // slide ends with the count.
    int counting = 0;
    while (!a->endedAnimation && counting < 100) {
        EXPECT_EQ(at(b), (Vec2{1000, 5})) << "B holds still while A counts";
        frames(1);
        ++counting;
    }
    EXPECT_NEAR(counting, 18, 1) << "290 at 1000 a second";
    EXPECT_TRUE(countOf(a)->endedAnimation);
    EXPECT_EQ(countOf(a)->text->text, "290");
    // One extra frame, so the check does not depend on whether B is updated before or after A
    // within a frame.
    frames(1);
    EXPECT_LT(at(b).x, 1000);
    int sliding = 0;
    while (!b->endedAnimation && sliding < 100) {
        EXPECT_EQ(at(c), (Vec2{0, -500})) << "C holds still until B has counted";
        frames(1);
        ++sliding;
    }
    EXPECT_EQ(countOf(b)->text->text, "40");
    // C has 448 units to go, which takes 7 frames; the eighth allows for the hand-over from B.
    frames(8);
    EXPECT_EQ(at(c), (Vec2{0, -52}));
    EXPECT_TRUE(c->endedAnimation);
}

TEST_F(Rows, ARowThatActsWhenEnabledStartsOverEachTimeAndEndsAgainAfterItsCount) {
    iRectAnimation* a = row("Earning Row", {0, 50}, iRectAnimation::Left, "20");
    iRectAnimation* b = row("Bonus Row", {0, 5}, iRectAnimation::Right);
    b->playWhenThisEnds = a;
    a->object().setActive(true);
    b->object().setActive(true);
    countOf(a)->GetNumber();
    // Room for A's 15 frames of sliding, about 2 of counting and B's 15.
    frames(60);
    ASSERT_TRUE(a->endedAnimation);
    ASSERT_TRUE(b->endedAnimation);

    a->object().setActive(false);
    b->object().setActive(false);
    a->object().setActive(true);
    b->object().setActive(true);
    EXPECT_EQ(at(a), (Vec2{-1000, 50})) << "back at the start";
    EXPECT_FALSE(a->endedAnimation);
    // A is roughly halfway. B must still be waiting, which shows that it follows A's new run and
    // not the end of the first one.
    frames(8);
    EXPECT_GT(at(a).x, -1000);
    EXPECT_EQ(at(b), (Vec2{1000, 5}));
    // The label counted the first time and does not again; the slide still ends when it arrives,
    // so the row behind it is not held up for ever.
    frames(7);
    EXPECT_TRUE(a->endedAnimation);
    EXPECT_EQ(countOf(a)->text->text, "20");
    // 15 frames for B's 1000 units and one for the hand-over.
    frames(16);
    EXPECT_EQ(at(b), (Vec2{0, 5}));
    EXPECT_TRUE(b->endedAnimation);
}

TEST_F(Rows, AnElementWithoutARectangleOrALabelWithoutSoundDoesNoHarm) {
    auto* slide = world.createObject("Loose")->addComponent<iRectAnimation>();
    slide->playSound = true;
    slide->Animate();
    // With no label to read, the target is 0, so the count ends within the frames below.
    auto* count = world.createObject("Bare")->addComponent<iCountAnimation>();
    count->GetNumber();
    count->Count();
    frames(5);
    EXPECT_FALSE(slide->endedAnimation) << "nothing to move";
    EXPECT_TRUE(count->endedAnimation) << "counted to 0 without a label or a sound";
}

}  // namespace
