/*
 * Pins down the number rules of the math helpers, the seeded Random and the rotation and transform
 * code, with values that can be worked out by hand. Most rotations are checked by turning a known
 * axis and looking at the component it lands on, with a small tolerance for float error. The last
 * test needs a World because a child's pose depends on its parent.
 */
#include "platform/core/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/world.h"

using namespace platform;

namespace {

TEST(Math, RoundHalfToEven) {
    struct Case {
        float in;
        float out;
    } cases[] = {{0.5f, 0},   {1.5f, 2},   {2.5f, 2}, {3.5f, 4}, {-0.5f, -0.0f},
                 {-1.5f, -2}, {-2.5f, -2}, {2.4f, 2}, {2.6f, 3}};
    for (auto c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(math::roundHalfEven(c.in), c.out);
    }
}

TEST(Math, AngleInterpolationTakesTheShorterWayAcrossZero) {
    // The short way from 350 to 10 is +20, so halfway is 360; the result is not wrapped back to 0.
    // From 0 to 270 the short way is -90, which gives -45.
    EXPECT_NEAR(math::lerpAngle(350, 10, 0.5f), 360, 1e-4);
    EXPECT_NEAR(math::lerpAngle(10, 350, 0.5f), 0, 1e-4);
    EXPECT_NEAR(math::lerpAngle(0, 270, 0.5f), -45, 1e-4);
    EXPECT_NEAR(math::lerpAngle(0, 90, 2.0f), 90, 1e-4) << "t is clamped";
    // Whole turns drop out: 1080 is three of them, so the difference to 90 is 90.
    EXPECT_NEAR(math::deltaAngle(1080, 90), 90, 1e-3);
}

TEST(Math, ClampedLerpMoveTowardsAndApproximately) {
    EXPECT_EQ(math::lerp(0, 10, -1), 0);
    EXPECT_EQ(math::lerp(0, 10, 0.25f), 2.5f);
    EXPECT_EQ(math::moveTowards(0, 10, 3), 3);
    EXPECT_EQ(math::moveTowards(9, 10, 3), 10) << "never past the target";
    EXPECT_EQ(math::moveTowards(0, -10, 3), -3);
    EXPECT_TRUE(math::approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(math::approximately(1.0f, 1.001f));
}

TEST(Math, IntegerHelpersSaturateAndClamp) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    EXPECT_EQ(math::saturatingAdd(kMax, 1), kMax);
    EXPECT_EQ(math::saturatingAdd(kMin, -1), kMin);
    EXPECT_EQ(math::saturatingSub(kMin, 1), kMin);
    // The true product is 4,900,000,000, above the largest 32-bit value of 2,147,483,647.
    EXPECT_EQ(math::saturatingMul(70000, 70000), kMax);
    EXPECT_EQ(math::clampToInt(1e20), kMax);
    EXPECT_EQ(math::clampToInt(-1e20), kMin);
    EXPECT_EQ(math::clampToInt(std::nan("")), 0);
    // Truncation goes towards zero, where rounding down would give -2.
    EXPECT_EQ(math::truncToInt(-1.9), -1);
    EXPECT_EQ(math::truncToInt(std::numeric_limits<double>::infinity()), kMax);
}

// Two generators with one seed must agree draw by draw. 5000 draws over 5 values give about 1000
// each, and as the seed is fixed the counts are the same in each run.
TEST(Math, RandomIsSeededAndUniformInRange) {
    Random a(42);
    Random b(42);
    int counts[5] = {};
    for (int i = 0; i < 5000; ++i) {
        int32_t v = a.range(0, 5);
        ASSERT_EQ(v, b.range(0, 5));
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5);
        ++counts[v];
    }
    for (int c : counts) {
        EXPECT_GT(c, 850);
        EXPECT_LT(c, 1150);
    }
    // The upper bound is normally left out; an empty range gives its lower bound.
    EXPECT_EQ(a.range(3, 3), 3);
}

TEST(Transform, EulerAnglesApplyZThenXThenY) {
    Quat q = Quat::euler(90, 0, 0);  // pitch: forward turns down
    Vec3 f = q * kForward;
    EXPECT_NEAR(f.y, -1, 1e-5);
    Quat yaw = Quat::euler(0, 90, 0);  // yaw right: forward turns to +x
    EXPECT_NEAR((yaw * kForward).x, 1, 1e-5);
    Quat roll = Quat::euler(0, 0, 90);  // counter-clockwise on screen: right turns up
    EXPECT_NEAR((roll * kRight).y, 1, 1e-5);
    // The roll turns right to up, and the yaw about y then leaves up alone. In the other order the
    // yaw would turn right onto the z axis, the roll would not move it, and y would be 0.
    Quat both = Quat::euler(0, 90, 90);  // z first, then y
    Vec3 r = both * kRight;
    EXPECT_NEAR(r.y, 1, 1e-5);
    Vec3 e = Quat::euler(30, 200, 10).eulerAngles();
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 200, 1e-3);
    EXPECT_NEAR(e.z, 10, 1e-3);
}

TEST(Transform, ChildFollowsParentAndKeepsWorldPoseWhenReparented) {
    World world;
    Object* parent = world.createObject("parent");
    Object* child = world.createObject("child", parent);
    parent->setPosition({10, 0, 0});
    parent->setEulerAngles({0, 90, 0});
    child->setLocalPosition({0, 0, 2});
    // The parent's yaw turns the child's local +z to +x, so x is 10 + 2 = 12. Doubling the
    // parent's scale below doubles the offset too, giving 10 + 4 = 14.
    Vec3 p = child->position();
    EXPECT_NEAR(p.x, 12, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);
    uint64_t before = child->transformVersion();
    parent->setLocalScale({2, 2, 2});
    EXPECT_GT(child->transformVersion(), before) << "a parent's change is a change of the child";
    EXPECT_NEAR(child->position().x, 14, 1e-5);
    // With true the world pose is kept, so the child takes the parent's scale of 2 into its own
    // local scale.
    child->setParent(nullptr, true);
    EXPECT_NEAR(child->position().x, 14, 1e-4);
    EXPECT_NEAR(child->localScale().x, 2, 1e-5);
    EXPECT_NEAR(child->inverseTransformPoint(child->transformPoint({1, 2, 3})).z, 3, 1e-4);
}

}  // namespace
