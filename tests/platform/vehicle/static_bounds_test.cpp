/*
 * Plays one scripted drive twice, once with the static bounds recomputed every step and once
 * without, and demands that the two recordings agree bit for bit. drive() builds a fresh world on
 * each call, so the flag is the one difference between the runs. It returns a flat list of floats
 * with a fixed number per frame, and the test finds the car and the crates in it by offset. It
 * first checks that the run hit and passed things, since an uneventful run would prove little.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/vehicle/vehicle_test_context.h"

namespace platform {
namespace {

// A vehicle driving at speed over a ramp, through trigger gates, past a barrier that code moves
// up and down, into a wall and a row of loose crates. Every pose of every frame is recorded.
std::vector<float> drive(bool recomputeStaticBounds) {
    test::VehicleTestContext ctx;
    ctx.physics().setRecomputeStaticBounds(recomputeStaticBounds);
    ctx.createFloor();
    ctx.createBox("Ramp", {0, 0.2f, 40}, {8, 1, 10})->setRotation(Quat::euler(-12, 0, 0));
    for (int i = 0; i < 12; ++i) {
        ctx.createBox("Gate", {0, 1.5f, 10.0f + 9.0f * static_cast<float>(i)}, {14, 3, 1}, true);
        ctx.createBox("Post", {i % 2 ? -7.5f : 7.5f, 1, 12.0f + 9.0f * static_cast<float>(i)}, {1, 2, 1});
    }
    Object* barrier = ctx.createBox("Barrier", {0, 3, 75}, {10, 1, 0.5f});
    ctx.createBox("Wall", {3, 1.5f, 125}, {16, 3, 1});
    std::vector<Rigidbody*> crates;
    for (int i = 0; i < 5; ++i) {
        crates.push_back(
            ctx.createBody("Crate", {-2.4f + 1.2f * static_cast<float>(i), 0.5f, 116}, {1, 1, 1}, 150));
    }
    ctx.spawn({0, 0.5f, 0});
    ctx.pad->ThrottleDown();
    ctx.pad->BoostDown();
    std::vector<float> poses;
    for (int frame = 0; frame < 900; ++frame) {
        // Lifts the barrier to y = 3 on frames 0, 80, 160 and drops it to 0.6 on frames 40, 120,
        // so a static box changes place during the run.
        if (frame % 40 == 0) {
            barrier->setPosition({0, frame % 80 == 0 ? 3.0f : 0.6f, 75});
        }
        ctx.pad->SetSteer(frame > 330 ? 0.6f : 0.0f);
        if (frame == 420) {
            ctx.pad->HandbrakeDown();
        }
        ctx.frames(1);
        Vec3 p = ctx.car->position();
        Quat q = ctx.car->rotation();
        poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        for (Rigidbody* c : crates) {
            Vec3 at = c->object().position();
            poses.insert(poses.end(), {at.x, at.y, at.z});
        }
        poses.push_back(static_cast<float>(ctx.physics().touchingPairCount()));
    }
    return poses;
}

TEST(StaticBounds, SettingThemOnlyWhenMovedGivesTheSameRunBitForBit) {
    std::vector<float> everyStep = drive(true);
    std::vector<float> whenMoved = drive(false);
    ASSERT_EQ(everyStep.size(), whenMoved.size());
    // Must match what drive() appends per frame: 7 floats for the car, 3 for each of five crates,
    // 1 pair count, 23 in all.
    size_t stride = 7 + 5 * 3 + 1;
    // It hit things: some crate was knocked more than a metre from where it stood.
    bool knocked = false;
    const float* first = &everyStep[7];
    const float* last = &everyStep[everyStep.size() - stride + 7];
    for (int i = 0; i < 15; i += 3) {
        knocked = knocked ||
                  distance({first[i], first[i + 1], first[i + 2]}, {last[i], last[i + 1], last[i + 2]}) > 1;
    }
    EXPECT_TRUE(knocked);
    EXPECT_GT(everyStep[everyStep.size() - stride + 2], 100) << "it went past the ramp and the barrier";
    for (size_t i = 0; i < everyStep.size(); ++i) {
        // Compares bits, so even 0 against -0 counts as a difference. Index 50 is reported as
        // frame 2, value 4, the car's q.y.
        if (std::memcmp(&everyStep[i], &whenMoved[i], sizeof(float)) != 0) {
            FAIL() << "frame " << i / stride << " value " << i % stride << ": " << everyStep[i] << " vs "
                   << whenMoved[i];
        }
    }
}

}  // namespace
}  // namespace platform
