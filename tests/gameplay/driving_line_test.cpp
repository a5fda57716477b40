/*
 * Checks the geometry and the speed advice of a driving line on one small L-shaped example.
 * project turns a world position into a place, made of a segment, a distance along it and a
 * sideways offset; pointAhead, distanceLeft and safeSpeedKmh then work from such a place.
 * Distances are in metres, with z to the north and x to the east, and speeds are in km/h.
 */
#include "gameplay/driving_line.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"

using namespace platform;
using gameplay::DrivingLine;
using gameplay::DrivingPoint;

namespace {

// An L: 100 m north, then 50 m east, with a slow corner.
class Line : public ::testing::Test {
protected:
    // A point's speed of 0 means that the cruise speed applies, so only the corner asks for its
    // own, 36 km/h or 10 m/s.
    void SetUp() override {
        line = world.createObjectWith<DrivingLine>("Line");
        line->cruiseSpeedKmh = 80;
        line->points = {DrivingPoint{{0, 0, 0}, 0, false}, DrivingPoint{{0, 0, 100}, 36, false},
                        DrivingPoint{{50, 0, 100}, 0, true}};
    }
    World world;
    DrivingLine* line = nullptr;
};

TEST_F(Line, PointsFollowTheObjectAndSpeedsFallBackToTheCruise) {
    line->object().setPosition({10, 1, 0});
    line->object().setEulerAngles({0, 90, 0});
    // Point 1 lies 100 m north of the object; the quarter turn makes that 100 m east, and the
    // object's own x of 10 gives 110.
    Vec3 p = line->worldPoint(1);
    EXPECT_NEAR(p.x, 110, 1e-3f) << "a line turned to the east runs east";
    EXPECT_NEAR(p.y, 1, 1e-3f);
    EXPECT_NEAR(p.z, 0, 1e-3f);
    EXPECT_EQ(line->worldPoint(-5), line->worldPoint(0));
    EXPECT_EQ(line->worldPoint(99), line->worldPoint(2));
    EXPECT_FLOAT_EQ(line->speedAt(0), 80);
    EXPECT_FLOAT_EQ(line->speedAt(1), 36);
    EXPECT_TRUE(line->boostAt(2));
    // Unlike worldPoint, boostAt does not clamp its index: 7 gives false although the last point
    // boosts.
    EXPECT_FALSE(line->boostAt(7));
}

TEST_F(Line, ProjectsFlatOntoTheNearestSegmentOfTheWindow) {
    // A count of 0 searches the whole line. In the third case the position is 5 m west and 10 m
    // south of the start, so the offset is √(25 + 100) = 11.18.
    struct Case {
        Vec3 position;
        int32_t first, count;
        int32_t segment;
        float along, offset;
    } cases[] = {
        {{3, 7, 40}, 0, 0, 0, 40, 3},        // height does not count
        {{45, 0, 96}, 0, 0, 1, 45, 4},       // on the second leg
        {{-5, 0, -10}, 0, 0, 0, 0, 11.18f},  // before the start: its first point
        {{45, 0, 96}, 0, 1, 0, 96, 45},      // a window of the first leg only
        {{0, 0, 100}, 0, 0, 1, 0, 0},        // a corner belongs to the leg that leaves it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.position.x << "," << c.position.z << " window " << c.first << "+" << c.count);
        gameplay::LinePlace p = line->project(c.position, c.first, c.count);
        EXPECT_EQ(p.segment, c.segment);
        EXPECT_NEAR(p.along, c.along, 0.01f);
        EXPECT_NEAR(p.offset, c.offset, 0.01f);
    }
}

TEST_F(Line, LooksAheadAroundCornersAndStopsAtTheEnd) {
    gameplay::LinePlace place = line->project({0, 0, 90});
    Vec3 ahead = line->pointAhead(place, 30);
    EXPECT_NEAR(ahead.x, 20, 0.01f) << "10 m to the corner, then 20 m east";
    EXPECT_NEAR(ahead.z, 100, 0.01f);
    Vec3 end = line->pointAhead(place, 500);
    EXPECT_NEAR(end.x, 50, 0.01f);
    // From z = 90 there are 10 m left on the first leg and 50 m on the second.
    EXPECT_NEAR(line->distanceLeft(place), 60, 0.01f);
    EXPECT_NEAR(line->distanceLeft(line->project({50, 0, 100})), 0, 0.01f);
}

TEST_F(Line, SafeSpeedBrakesInTimeForASlowCorner) {
    // From 80 km/h to 36 km/h at 5 m/s²: v² = 10² + 2·5·d.
    auto safeAt = [&](float z) { return line->safeSpeedKmh(line->project({0, 0, z}), 5, 200); };
    EXPECT_FLOAT_EQ(safeAt(10), 80) << "far from the corner: cruise";
    EXPECT_NEAR(safeAt(90), std::sqrt(100.0f + 2 * 5 * 10) * 3.6f, 0.05f);
    EXPECT_NEAR(safeAt(99.9f), 36.1f, 0.5f);
    EXPECT_FLOAT_EQ(line->safeSpeedKmh(line->project({1, 0, 101}), 5, 200), 36)
        << "still slow through the corner";
    EXPECT_FLOAT_EQ(line->safeSpeedKmh(line->project({30, 0, 100}), 5, 200), 80) << "out of the corner";
    line->points.clear();
    EXPECT_FLOAT_EQ(line->safeSpeedKmh({}, 5, 200), 80) << "a line without points asks for the cruise";
    EXPECT_EQ(line->pointAhead({}, 10), line->object().position());
}

}  // namespace
