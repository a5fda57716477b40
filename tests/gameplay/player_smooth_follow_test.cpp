/*
 * Checks the chase camera by placing a vehicle and a camera, running single frames and measuring
 * where the camera ends up. The camera finds its vehicle through the game manager. Heading and
 * height ease towards the vehicle by damping times frame time, while the flat distance and the
 * view direction are put right in full every frame, even when time stands still. The helpers
 * measure heading, distance and aim from positions, so they don't rely on the camera's own
 * figures. A last test checks how the speed camera turns speed and boost into extra width.
 */
#include "gameplay/player_smooth_follow.h"

#include <gtest/gtest.h>

#include <cmath>

#include "gameplay/game_manager.h"
#include "gameplay/speed_camera.h"
#include "platform/store/prefs.h"

using namespace platform;
using gameplay::PlayerSmoothFollow;

namespace {

// At this frame time a damping of 60 gives a factor of 1, which closes the whole gap in one frame,
// and 6 gives a tenth.
constexpr float kDt = 1.0f / 60.0f;

// A vehicle, a controller that names it and the chase camera, before the first frame.
class ChaseCamera : public ::testing::Test {
protected:
    void SetUp() override {
        car = world.createObject("Car");
        auto* gm = world.createObjectWith<gameplay::GameManager>("GameManager");
        gm->vehicle = car;
        cam = world.createObject("Camera");
        follow = cam->addComponent<PlayerSmoothFollow>();
        follow->gameManager = gm;
    }

    // The camera's flat heading, degrees in [0, 360).
    float cameraHeading() const {
        // Despite its name this vector points from the camera to the car. With x first in atan2,
        // heading 0 is along +z and 90 along +x: a camera at (0, 6, -10) behind a car at (0, 1, 0)
        // gives 0.
        Vec3 back = car->position() - cam->position();
        float h = std::atan2(back.x, back.z) * 180.0f / 3.14159265f;
        // atan2 returns -180 to 180, so -10 becomes 350.
        return h < 0 ? h + 360 : h;
    }
    float flatDistance() const {
        Vec3 d = car->position() - cam->position();
        return std::sqrt(d.x * d.x + d.z * d.z);
    }
    float lookError() const {
        // One minus the cosine of the angle between view and target: 0 when looking straight at
        // the car, 2 when looking away.
        return 1 - dot(cam->forward(), (car->position() - cam->position()).normalized());
    }

    World world;
    Object* car = nullptr;
    Object* cam = nullptr;
    PlayerSmoothFollow* follow = nullptr;
};

TEST_F(ChaseCamera, DefaultsSitTenBehindAndFiveAbove) {
    EXPECT_FLOAT_EQ(follow->distance, 10);
    EXPECT_FLOAT_EQ(follow->height, 5);
    EXPECT_FLOAT_EQ(follow->rotationDamping, 0);
    EXPECT_FLOAT_EQ(follow->heightDamping, 0);
}

TEST_F(ChaseCamera, HeadingFollowsTheShorterWayAndSnapsAtFullDamping) {
    struct Case {
        float carYaw;
        float cameraYaw;
        float rotationDamping;  // × kDt is the step's factor
        float heading;          // the camera's heading after one frame
    } cases[] = {
        {10, 350, 30, 0},                     // half of the 20 degrees through 0, never the long way round
        {350, 10, 30, 0}, {10, 350, 6, 352},  // a tenth of the way
        {90, 0, 60, 90},                      // factor 1: at once
        {90, 0, 600, 90},                     // factor above 1 clamps to 1
        {90, 0, 0, 0},                        // no damping: never turns
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.carYaw << " from " << c.cameraYaw << " at " << c.rotationDamping);
        // The car is about 40 units away, so a flat distance of 10 after a single frame shows that
        // the distance is set and not eased.
        car->setPositionAndRotation({3, 1, 40}, Quat::euler(0, c.carYaw, 0));
        cam->setPositionAndRotation({0, 6, 0}, Quat::euler(0, c.cameraYaw, 0));
        follow->rotationDamping = c.rotationDamping;
        world.step(kDt);
        // Wraps the difference into -180 to 180, so that headings on both sides of north compare
        // as close: 359.99 against 0 gives 899.99, then 179.99, then -0.01.
        EXPECT_NEAR(std::fmod(cameraHeading() - c.heading + 540, 360) - 180, 0, 0.05f);
        EXPECT_NEAR(flatDistance(), 10, 1e-3f);
        EXPECT_NEAR(lookError(), 0, 1e-5f);
    }
}

TEST_F(ChaseCamera, WithoutDampingItKeepsItsHeadingAndHeightYetFollowsAtDistance) {
    cam->setPositionAndRotation({0, 7, -10}, Quat::identity());
    for (int i = 0; i < 60; ++i) {
        // The car faces 45 degrees and also drives that way, so any turning of the camera would
        // show up in x at once.
        car->setPositionAndRotation({float(i), 1, float(i)}, Quat::euler(0, 45, 0));
        world.step(kDt);
        ASSERT_NEAR(cam->position().x, float(i), 1e-3f) << "straight behind along heading 0";
        ASSERT_NEAR(cam->position().z, float(i) - 10, 1e-3f);
        ASSERT_FLOAT_EQ(cam->position().y, 7);
    }
    EXPECT_NEAR(lookError(), 0, 1e-5f);
}

TEST_F(ChaseCamera, HeightEasesTowardsFiveAboveTheVehicle) {
    follow->heightDamping = 6;  // a tenth of the way per frame
    car->setPosition({0, 1, 0});
    cam->setPosition({0, 1, -10});
    world.step(kDt);
    // The target is 1 + 5 = 6, and a tenth of the gap of 5 lifts the camera from 1 to 1.5. Each
    // later frame leaves nine tenths of the rest, which is next to nothing after 300.
    EXPECT_NEAR(cam->position().y, 1.5f, 1e-4f);
    for (int i = 0; i < 300; ++i) {
        world.step(kDt);
    }
    EXPECT_NEAR(cam->position().y, 6, 1e-3f);
}

TEST_F(ChaseCamera, WhilePausedItStillSitsAtDistanceAndLooksAtTheVehicle) {
    follow->rotationDamping = 3;
    follow->heightDamping = 3;
    cam->setPositionAndRotation({0, 6, -10}, Quat::identity());
    world.step(kDt);
    float height = cam->position().y;
    world.time().timeScale = 0;
    // The car jumps and turns while time stands still: both easing factors are 0, but the camera
    // must still move to its place behind the new position.
    car->setPositionAndRotation({20, 4, 5}, Quat::euler(0, 120, 0));
    world.step(kDt);
    EXPECT_NEAR(cameraHeading(), 0, 0.05f) << "no turning at dt 0";
    EXPECT_FLOAT_EQ(cam->position().y, height) << "no change of height";
    EXPECT_NEAR(flatDistance(), 10, 1e-3f);
    EXPECT_NEAR(lookError(), 0, 1e-5f);
}

TEST_F(ChaseCamera, AnUpsideDownVehicleLeavesTheCameraAboveAndBehindByHeading) {
    follow->rotationDamping = 60;
    follow->heightDamping = 60;
    car->setPositionAndRotation({0, 2, 0}, Quat::euler(0, 30, 180));  // on its roof, heading 30
    world.step(kDt);
    EXPECT_NEAR(cameraHeading(), 30, 0.05f);
    // The height is 2 + 5 along the world's up. Measured along the car's own up, which points down
    // here, the camera would end up below the road.
    EXPECT_NEAR(cam->position().y, 7, 1e-3f);
    EXPECT_NEAR(flatDistance(), 10, 1e-3f);
    EXPECT_NEAR(lookError(), 0, 1e-5f);
    // Ten back and five up tilt the view by about 27 degrees, so the dot product is near 0.89; a
    // camera that took over the car's roll would get a negative value.
    EXPECT_GT(dot(cam->up(), kUp), 0.5f) << "the picture stays upright";
}

TEST_F(ChaseCamera, AVehicleThatIsGoneLeavesTheCameraWhereItIs) {
    world.step(kDt);
    Vec3 held = cam->position();
    world.destroy(car);
    world.step(kDt);
    world.step(kDt);
    // An exact comparison, since without a vehicle the camera must not be touched at all.
    EXPECT_EQ(cam->position(), held);
}

}  // namespace

namespace {

// The chase camera's view widens with speed up to its top speed, more while boosting.
TEST(SpeedCamera, TheViewWidensWithSpeedAndBoost) {
    gameplay::SpeedCamera c;
    c.topSpeedKmh = 160;
    c.widerAtTop = 12;
    c.widerBoosting = 6;
    // The widening is linear in the size of the speed and capped at the top: 80 / 160 * 12 = 6,
    // the same for -80, and 400 gives no more than 160. Boosting adds its 6 on top, so 80 with
    // boost gives 12. A speed that is not a number counts as standing still, which leaves just the
    // boost.
    struct Case {
        float kmh;
        bool boosting;
        float wider;
    } cases[] = {{0, false, 0},    {80, false, 6}, {-80, false, 6}, {160, false, 12},
                 {400, false, 12}, {80, true, 12}, {NAN, true, 6}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.kmh << " km/h" << (k.boosting ? ", boosting" : ""));
        EXPECT_FLOAT_EQ(c.wideningFor(k.kmh, k.boosting), k.wider);
    }
}

}  // namespace
