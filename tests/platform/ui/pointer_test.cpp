/*
 * Drives the UI with synthetic pointer input and checks which element hears of it, in what order
 * and at which position. The pointer calls queue their input, and frame() runs the step that hands
 * it to the handlers, so a log is read after a frame. An event starts at the topmost graphic under
 * the point and climbs to its parents when that graphic has no handler for it. The centre of the
 * canvas is (640, 360), so an element placed at (-400, 0) is hit at (240, 360).
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/label.h"
#include "platform/ui/slider.h"
#include "ui_fixture.h"

using namespace platform;
using nytest::UiFixture;

namespace {

// A wheel-like element with handlers for press, drag and end of drag that write down what they get.
class Wheel : public UiFixture {
protected:
    // The handlers capture `this` and write into the fixture's own fields. On the screen the wheel
    // covers x 540 to 740 and y 260 to 460.
    Wheel() {
        wheel = image("Wheel", {0, 0}, {200, 200});
        auto* trigger = wheel->addComponent<EventTrigger>();
        trigger->addListener(EventTriggerType::PointerDown, [this](PointerEvent& e) {
            e.use();
            log.push_back("down");
            positions.push_back(e.position);
        });
        trigger->addListener(EventTriggerType::Drag, [this](PointerEvent& e) {
            e.use();
            log.push_back("drag");
            positions.push_back(e.position);
        });
        // This handler leaves the event unused and records the flag it arrived with, so a use()
        // made by an earlier handler would show up here if events were shared.
        trigger->addListener(EventTriggerType::EndDrag, [this](PointerEvent& e) {
            log.push_back("end");
            positions.push_back(e.position);
            usedSeen = e.used;
        });
    }

    Object* wheel = nullptr;
    std::vector<std::string> log;
    std::vector<Vec2> positions;
    // Starts as true, so a false afterwards proves that the end handler ran and got an unused
    // event.
    bool usedSeen = true;
};

TEST_F(Wheel, TapWithoutMovingNeverDrags) {
    tap({640, 360});
    EXPECT_EQ(log, (std::vector<std::string>{"down"}));
    nytest::expectNear(positions[0], {640, 360});
}

// The first move ends about 7.2 pixels from the press and the release 9 pixels from it. Both stay
// under the drag threshold, so neither a drag nor an end is sent.
TEST_F(Wheel, SmallMovesStayAPress) {
    ui.pointerDown({640, 360});
    ui.pointerMove({646, 364});
    ui.pointerUp({649, 360});
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"down"}));
    EXPECT_FALSE(ui.pointerHeld());
}

// Distance counts from the press: 5 pixels at x 645 start nothing, 12 at x 652 do. The move that
// crosses the threshold is itself delivered as the first drag, and positions are absolute, not
// steps.
TEST_F(Wheel, DragPastTheThresholdEndsAtRelease) {
    ui.pointerDown({640, 360});
    frame();
    ui.pointerMove({645, 360});
    frame();
    EXPECT_FALSE(ui.dragging());
    ui.pointerMove({652, 360});
    frame();
    EXPECT_TRUE(ui.dragging());
    ui.pointerMove({700, 300});
    frame();
    ui.pointerUp({700, 300});
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"down", "drag", "drag", "end"}));
    nytest::expectNear(positions[1], {652, 360});
    nytest::expectNear(positions[2], {700, 300});
    nytest::expectNear(positions[3], {700, 300});
    EXPECT_FALSE(usedSeen);  // each handler gets an event of its own
}

// The drag and its end go to the element that took the press, wherever the pointer is by then. All
// three inputs wait for one frame and come out in the order they went in.
TEST_F(Wheel, DragContinuesOutsideTheElement) {
    ui.pointerDown({640, 360});
    ui.pointerMove({1200, 50});
    ui.pointerUp({1200, 50});
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"down", "drag", "end"}));
}

// The target is fixed at the press. (100, 100) is off the wheel, so moving onto it later and
// releasing there does not make it the target.
TEST_F(Wheel, PressOutsideReachesNothing) {
    ui.pointerDown({100, 100});
    ui.pointerMove({640, 360});
    ui.pointerUp({640, 360});
    frame();
    EXPECT_TRUE(log.empty());
}

TEST_F(Wheel, InactiveElementTakesNoPointer) {
    wheel->setActive(false);
    tap({640, 360});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(ui.hitTest({640, 360}), nullptr);
}

TEST_F(Wheel, EventsWaitForTheInputStep) {
    ui.pointerDown({640, 360});
    EXPECT_TRUE(log.empty());
    frame();
    EXPECT_EQ(log.size(), 1u);
}

// A phone's two thumbs: one holds the gas pedal while the other turns the wheel. Each finger's
// press is its own: the pedal hears nothing of the wheel's finger, and lifting either ends only its
// own press.
TEST_F(Wheel, TwoFingersPressTwoElementsAtOnce) {
    Object* gas = image("Gas", {-400, 0}, {100, 100});
    std::vector<std::string> pedal;
    auto* trigger = gas->addComponent<EventTrigger>();
    trigger->addListener(EventTriggerType::PointerDown, [&](PointerEvent&) { pedal.push_back("down"); });
    trigger->addListener(EventTriggerType::PointerUp, [&](PointerEvent&) { pedal.push_back("up"); });

    ui.pointerDown({240, 360}, 1);
    ui.pointerDown({640, 360}, 2);
    frame();
    ui.pointerMove({700, 330}, 2);
    // Finger 1 shifts by only (2, 1), under the threshold, so its press goes on while finger 2
    // drags.
    ui.pointerMove({242, 361}, 1);
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"down", "drag"}));
    nytest::expectNear(positions[1], {700, 330});
    ui.pointerUp({700, 330}, 2);
    frame();
    EXPECT_EQ(log.back(), "end");
    EXPECT_EQ(pedal, (std::vector<std::string>{"down"}));
    // Held means that at least one finger is down: it outlasts the lifting of finger 2 and ends
    // with finger 1.
    EXPECT_TRUE(ui.pointerHeld());
    ui.pointerUp({242, 361}, 1);
    frame();
    EXPECT_EQ(pedal, (std::vector<std::string>{"down", "up"}));
    EXPECT_FALSE(ui.pointerHeld());

    // A finger that goes down again without its up (a lost event) ends its first press first.
    ui.pointerDown({240, 360}, 1);
    ui.pointerDown({240, 360}, 1);
    frame();
    EXPECT_EQ(pedal, (std::vector<std::string>{"down", "up", "down", "up", "down"}));
}

// Two overlapping buttons; the later sibling is drawn on top.
class Buttons : public UiFixture {
protected:
    // Back spans x 490 to 790 and front x 640 to 740, so (690, 360) lies on both and (560, 360) on
    // back alone.
    Buttons() {
        back = image("Back", {0, 0}, {300, 300});
        front = image("Front", {50, 0}, {100, 100});
        back->addComponent<Button>()->onClick.addListener([this] { clicks.push_back("back"); });
        front->addComponent<Button>()->onClick.addListener([this] { clicks.push_back("front"); });
    }
    Object* back = nullptr;
    Object* front = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(Buttons, TopmostTargetGetsTheClick) {
    tap({690, 360});
    tap({560, 360});
    EXPECT_EQ(clicks, (std::vector<std::string>{"front", "back"}));
}

// The label is what the hit test finds, but the button is on its parent, so the click climbs one
// level to reach it.
TEST_F(Buttons, LabelOnAButtonPassesTheClickUp) {
    auto* caption = element("Caption", {0, 0}, {80, 30}, front);
    caption->addComponent<Label>()->text = "Go";
    EXPECT_EQ(ui.hitTest({690, 360}), caption);
    tap({690, 360});
    EXPECT_EQ(clicks, (std::vector<std::string>{"front"}));
}

// A click needs press and release on the same button. Here front has the press and back the
// release, so neither counts one.
TEST_F(Buttons, ReleaseElsewhereIsNoClick) {
    ui.pointerDown({690, 360});
    ui.pointerUp({560, 360});
    frame();
    EXPECT_TRUE(clicks.empty());
}

// The pointer moves about 22 pixels, stays on front and even returns to where it began. The click
// is still lost, because an ancestor handles EndDrag and the movement became its drag.
TEST_F(Buttons, DragOfAnEnclosingHandlerCancelsTheClick) {
    int ends = 0;
    canvas->addComponent<EventTrigger>()->addListener(EventTriggerType::EndDrag,
                                                      [&](PointerEvent&) { ++ends; });
    ui.pointerDown({690, 360});
    ui.pointerMove({700, 380});
    ui.pointerUp({690, 360});
    frame();
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(ends, 1);
}

// Clearing interactable mutes the button but leaves its image as a target. Back is a sibling, not
// a parent, so the click does not climb to it.
TEST_F(Buttons, NonInteractableButtonStillStopsThePointer) {
    front->getComponent<Button>()->interactable = false;
    tap({690, 360});
    EXPECT_TRUE(clicks.empty());
    front->getComponent<Image>()->setEnabled(false);  // without its graphic the pointer passes it
    tap({690, 360});
    EXPECT_EQ(clicks, (std::vector<std::string>{"back"}));
}

TEST_F(Buttons, GroupThatLetsThePointerThroughExposesWhatIsBelow) {
    front->addComponent<CanvasGroup>()->blocksPointer = false;
    tap({690, 360});
    EXPECT_EQ(clicks, (std::vector<std::string>{"back"}));
}

// Cover has no handler, yet as the topmost graphic it swallows the tap. Raising the first canvas
// to order 1 then lifts its buttons above it.
TEST_F(Buttons, SortOrderBeatsHierarchyOrder) {
    Object* overlay = world.createObject("Overlay");
    overlay->addComponent<Canvas>();
    Object* cover = world.createObject("Cover", overlay);
    cover->addComponent<RectTransform>()->sizeDelta = {1280, 720};
    cover->addComponent<Image>();
    // Same order: the later canvas is on top.
    tap({690, 360});
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(ui.hitTest({690, 360}), cover);
    canvas->getComponent<Canvas>()->sortOrder = 1;
    tap({690, 360});
    EXPECT_EQ(clicks, (std::vector<std::string>{"front"}));
}

TEST_F(Buttons, ClickCanBeBoundToAnOperation) {
    // A bound call reaches the button's own operation by name, as a scene file sets it.
    Object* other = image("Other", {-400, 0}, {50, 50});
    auto* b = other->addComponent<Button>();
    Binding bind;
    bind.target = front;
    bind.method = "Press";
    b->onClick.bindings.push_back(bind);
    tap({240, 360});
    EXPECT_EQ(clicks, (std::vector<std::string>{"front"}));
}

// The track spans x 440 to 840, so x 540 gives (540 - 440) / 400 = 0.25 of the range 0 to 10,
// which is 2.5. Past the right end the value stops at maxValue, and the release at the same point
// reports no second change.
TEST_F(UiFixture, SliderFollowsPressAndDrag) {
    Object* track = image("Track", {0, 0}, {400, 20});
    auto* s = track->addComponent<Slider>();
    s->minValue = 0;
    s->maxValue = 10;
    std::vector<float> seen;
    s->onValueChanged.addListener([&](const Value& v) { seen.push_back(std::get<float>(v)); });
    ui.pointerDown({540, 360});  // a quarter along
    frame();
    EXPECT_FLOAT_EQ(s->value(), 2.5f);
    ui.pointerMove({1000, 360});  // beyond the end
    ui.pointerUp({1000, 360});
    frame();
    EXPECT_FLOAT_EQ(s->value(), 10);
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 10}));
    s->wholeNumbers = true;
    s->setValue(3.4f);
    EXPECT_FLOAT_EQ(s->value(), 3);
    // Ordered comparisons with NaN are false, so a plain range check would not catch it. It ends
    // as 0, which is also minValue here.
    s->setValue(std::nanf(""));
    EXPECT_FLOAT_EQ(s->value(), 0);
}

}  // namespace
