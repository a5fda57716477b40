#include <gtest/gtest.h>

#include "platform/vehicle/vehicle_test_context.h"

namespace platform {
namespace {

using test::VehicleTestContext;

struct Suspension {
    const char* name;
    bool held;          // kinematic: held still by code, as on the garage's stand
    float mountHeight;  // m of the wheels' mounts above the floor when placed
    float compression;  // m expected; below zero: whatever the springs settle at
};

// The blueprint's wheels: mounts 0.35 m above the origin, travel 0.3 m, radius 0.35 m.
constexpr float kMount = 0.35f;
constexpr float kTravel = 0.3f;

class WheelVisual : public ::testing::TestWithParam<Suspension> {};

// The tyre is drawn where the spring holds the wheel, and each strut reaches from where it is fixed
// to the tyre's centre, whether the vehicle drives, stands on the stand or hangs in the air.
TEST_P(WheelVisual, TyreAndStrutFollowTheSuspension) {
    const Suspension& c = GetParam();
    VehicleTestContext ctx;
    ctx.createFloor();
    ctx.spawn({0, c.mountHeight - kMount, 0});
    // A spring fixed above the wheel and an arm fixed towards the middle, near the hub's height.
    const Vec3 anchors[] = {{0.25f, 0.2f, 0}, {0.6f, -0.2f, 0.1f}};
    for (vehicle::Wheel* w : ctx.root().wheels()) {
        for (Vec3 anchor : anchors) {
            Object* strut = ctx.world.createObject("Strut", &w->object());
            strut->setLocalPosition(anchor);
            strut->setLocalScale({0.1f, 1, 0.1f});
            w->struts.push_back(strut);
        }
    }
    ctx.body().isKinematic = c.held;
    ctx.simulate(2);

    for (vehicle::Wheel* w : ctx.root().wheels()) {
        SCOPED_TRACE(w->object().name());
        float compression = w->compression();
        if (c.compression >= 0) {
            EXPECT_NEAR(compression, c.compression, 2e-3f);
        } else {
            EXPECT_GT(compression, 0.02f);
            EXPECT_LT(compression, kTravel);
        }
        Object* tyre = w->object().child(0);
        Vec3 hub{0, compression - kTravel, 0};
        EXPECT_NEAR(tyre->localPosition().y, hub.y, 1e-4f);
        EXPECT_NEAR(tyre->localPosition().x, 0, 1e-6f);
        // A strut mesh one metre tall along y, centred: its ends are at y = ±0.5.
        ASSERT_EQ(w->struts.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            Object* strut = w->struts[i].get();
            Vec3 half = strut->localRotation() * Vec3{0, 0.5f * strut->localScale().y, 0};
            EXPECT_LT((strut->localPosition() + half - anchors[i]).length(), 1e-4f);
            EXPECT_LT((strut->localPosition() - half - hub).length(), 1e-4f);
            EXPECT_FLOAT_EQ(strut->localScale().x, 0.1f) << "only its length changes";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stands, WheelVisual,
    ::testing::Values(Suspension{"OnTheRoad", false, 0.6f, -1},
                      // Reach is travel plus radius, 0.65 m: the tyres stand on the floor.
                      Suspension{"HeldOnAStand", true, 0.5f, 0.15f},
                      Suspension{"HeldDeepInTheFloor", true, 0.2f, kTravel},
                      Suspension{"HeldInTheAir", true, 2.0f, 0}),
    [](const ::testing::TestParamInfo<Suspension>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace platform
