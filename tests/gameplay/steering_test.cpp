#include "gameplay/steering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/ui/event_trigger.h"
#include "platform/ui/ui_fixture.h"
#include "platform/vehicle/mobile_input.h"

using platform::Vec2;

namespace {

// A wheel 200 units across in the middle of a 1280 x 720 canvas: its centre is screen pixel
// (640, 360), one pixel per unit.
class SteeringWheel : public nytest::UiFixture {
protected:
    SteeringWheel() {
        mobile = world.createObjectWith<platform::vehicle::MobileInput>("Controls");
        platform::Object* image = this->image("Wheel", {0, 0}, {200, 200});
        wheel = image->addComponent<gameplay::Steering>();
        wheel->mobileInput = mobile;
        frame();
    }

    // The point `radius` pixels from the centre in the direction `degrees` clockwise from the top.
    static Vec2 around(float degrees, float radius = 100) {
        float r = degrees * platform::kDegToRad;
        return {640 + radius * std::sin(r), 360 - radius * std::cos(r)};
    }
    // Presses at `from` and moves the finger clockwise (or back, for a negative sweep) in steps of
    // 10 degrees, a frame each, without lifting it.
    void sweep(float from, float to) {
        ui.pointerDown(around(from));
        frame();
        float step = to > from ? 10.0f : -10.0f;
        for (float a = from + step; step > 0 ? a <= to : a >= to; a += step) {
            ui.pointerMove(around(a));
            frame();
        }
    }
    void lift(Vec2 at) {
        ui.pointerUp(at);
        frame();
    }
    // The angle the image shows, as the wheel's turn (clockwise positive).
    float shownAngle() const { return -platform::math::deltaAngle(0, wheel->object().eulerAngles().z); }

    platform::vehicle::MobileInput* mobile = nullptr;
    gameplay::Steering* wheel = nullptr;
};

TEST_F(SteeringWheel, SteerValueIsHundredthsOfTheLimitWithHalvesToEven) {
    struct Case {
        float limit;
        float angle;
        float value;
    };
    const std::vector<Case> cases{
        {270, 135, 0.5f},   {270, -270, -1},    {270, 1, 0},          {270, 2, 0.01f},
        {100, 2.5f, 0.02f}, {100, 3.5f, 0.04f}, {100, -2.5f, -0.02f}, {270, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "limit " << c.limit << ", angle " << c.angle);
        wheel->steeringWheelMaximumsteerAngle = c.limit;
        wheel->steeringWheelAngle = c.angle;
        EXPECT_FLOAT_EQ(wheel->GetSteeringWheelInput(), c.value);
    }
}

TEST_F(SteeringWheel, DefaultsAndTheValueSentEachFrame) {
    EXPECT_FLOAT_EQ(wheel->steeringWheelMaximumsteerAngle, 270);
    EXPECT_FLOAT_EQ(wheel->steeringWheelResetPosSpeed, 20);
    EXPECT_FLOAT_EQ(wheel->steeringWheelCenterDeadZoneRadius, 5);
    EXPECT_EQ(wheel->steeringWheelGameObject.get(), &wheel->object());
    ASSERT_TRUE(wheel->eventTrigger);
    EXPECT_FLOAT_EQ(wheel->steeringWheelCenter.x, 640);
    EXPECT_FLOAT_EQ(wheel->steeringWheelCenter.y, 360);
}

TEST_F(SteeringWheel, ClockwiseSweepTurnsUpToTheLimitAndBackAtOnce) {
    sweep(0, 90);
    EXPECT_NEAR(wheel->steeringWheelAngle, 90, 0.01f);
    EXPECT_NEAR(mobile->steer, 0.33f, 1e-6f);
    EXPECT_NEAR(shownAngle(), 90, 0.01f);
    for (float a = 100; a <= 360; a += 10) {  // on round the bottom and the left side
        ui.pointerMove(around(a));
        frame();
    }
    EXPECT_FLOAT_EQ(wheel->steeringWheelAngle, 270);
    EXPECT_FLOAT_EQ(mobile->steer, 1);
    ui.pointerMove(around(350));
    frame();
    EXPECT_NEAR(wheel->steeringWheelAngle, 260, 0.01f);
    lift(around(350));
    EXPECT_FALSE(wheel->steeringWheelPressed);
}

TEST_F(SteeringWheel, CounterClockwiseOnTheLeftTurnsLeft) {
    sweep(300, 200);
    EXPECT_NEAR(wheel->steeringWheelAngle, -100, 0.01f);
    EXPECT_FLOAT_EQ(mobile->steer, -0.37f);
}

TEST_F(SteeringWheel, ReleasedAt270ItReaches10After13FramesAndSnapsInThe14th) {
    wheel->steeringWheelAngle = 270;
    for (int i = 0; i < 13; ++i) {
        frame();
    }
    EXPECT_FLOAT_EQ(wheel->steeringWheelAngle, 10);
    EXPECT_NEAR(shownAngle(), 10, 0.01f);
    frame();
    EXPECT_FLOAT_EQ(wheel->steeringWheelAngle, 0);
    EXPECT_NEAR(shownAngle(), 10, 0.01f) << "the snap leaves the image for one frame";
    frame();
    EXPECT_NEAR(shownAngle(), 0, 0.01f);
}

TEST_F(SteeringWheel, TheDeadZoneTurnsNothingAndLeavingItCausesNoJump) {
    sweep(0, 30);
    float before = wheel->steeringWheelAngle;
    ui.pointerMove({643, 360});  // 3 pixels right of the centre: the direction is 90 degrees
    frame();
    EXPECT_FLOAT_EQ(wheel->steeringWheelAngle, before);
    EXPECT_NEAR(wheel->steeringWheelTempAngle, 90, 0.01f);
    ui.pointerMove({740, 360});  // out again in the same direction
    frame();
    EXPECT_FLOAT_EQ(wheel->steeringWheelAngle, before);
    ui.pointerMove(around(100));
    frame();
    EXPECT_NEAR(wheel->steeringWheelAngle, before + 10, 0.01f);
}

TEST_F(SteeringWheel, AFingerStraightAboveTheCentreCountsOnTheLeft) {
    // From the upper right to straight above is a turn to the left, but the equal x takes the
    // left side's sign: the direction's change of -45 degrees is subtracted.
    ui.pointerDown(around(45));
    frame();
    ui.pointerMove({640, 260});
    frame();
    EXPECT_NEAR(wheel->steeringWheelAngle, 45, 0.01f);
}

TEST_F(SteeringWheel, ATapWithoutADragLetsTheWheelGo) {
    wheel->steeringWheelAngle = 100;
    ui.pointerDown(around(90));
    frame();
    EXPECT_TRUE(wheel->steeringWheelPressed);
    lift(around(90));
    EXPECT_FALSE(wheel->steeringWheelPressed);
    for (int i = 0; i < 5; ++i) {
        frame();
    }
    EXPECT_FLOAT_EQ(wheel->steeringWheelAngle, 0);
    EXPECT_FLOAT_EQ(mobile->steer, 0);
}

TEST_F(SteeringWheel, AResizedScreenMovesTheCentre) {
    ui.setScreenSize(2400, 1080);
    frame();
    auto at = wheel->steeringWheelRect->screenPosition();
    ASSERT_TRUE(at);
    EXPECT_FLOAT_EQ(wheel->steeringWheelCenter.x, at->x);
    EXPECT_FLOAT_EQ(wheel->steeringWheelCenter.y, at->y);
    EXPECT_FLOAT_EQ(at->x, 1200);
    // A clockwise move on the right of the new centre turns right.
    ui.pointerDown({1200, 400});
    frame();
    ui.pointerMove({1300, 540});
    frame();
    EXPECT_GT(wheel->steeringWheelAngle, 0);
}

TEST_F(SteeringWheel, AnImageWithoutARectangleGetsItsHandlersOnce) {
    platform::Object* bare = world.createObject("Bare", canvas);
    bare->addComponent<platform::Image>();
    auto* lone = bare->addComponent<gameplay::Steering>();
    for (int i = 0; i < 3; ++i) {
        frame();
    }
    ASSERT_TRUE(lone->eventTrigger);
    EXPECT_EQ(lone->eventTrigger->triggers.size(), 4u);
}

TEST_F(SteeringWheel, DisablingLetsGoButLeavesTheVehicleItsLastValue) {
    sweep(0, 90);
    wheel->setEnabled(false);
    EXPECT_FLOAT_EQ(wheel->input, 0);
    EXPECT_FALSE(wheel->steeringWheelPressed);
    EXPECT_NEAR(mobile->steer, 0.33f, 1e-6f);
}

}  // namespace
