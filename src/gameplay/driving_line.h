#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace gameplay {

// One point of a driving line: where to pass, how fast, and whether to boost to the next one.
struct DrivingPoint {
    platform::Vec3 position;  // m, in the line's object's local axes
    float speedKmh = 0;       // km/h to pass this point at; 0 or less: the line's cruise speed
    bool boost = false;       // boost from this point to the next (a run-up to a ramp)

    static auto reflect() {
        return platform::Reflect<DrivingPoint>("DrivingPoint")
            .field("position", &DrivingPoint::position)
            .field("speedKmh", &DrivingPoint::speedKmh)
            .field("boost", &DrivingPoint::boost);
    }
};

// Where a position lies along a driving line: on segment `segment` (from point `segment` to the
// next), `along` metres past its start, measured flat (x and z).
struct LinePlace {
    int32_t segment = 0;
    float along = 0;
    float offset = 0;  // m from the line, flat
};

// The line a good driver takes through a level, through its checkpoints and pick-ups and over its
// ramps, as a polyline of points with speeds. The autopilot follows it; level authors draw it.
class DrivingLine final : public platform::Behaviour {
public:
    std::vector<DrivingPoint> points;  // in driving order
    float cruiseSpeedKmh = 70;         // km/h where a point gives no speed of its own

    int32_t pointCount() const { return static_cast<int32_t>(points.size()); }
    int32_t segmentCount() const { return pointCount() > 1 ? pointCount() - 1 : 0; }
    // Point i in world space (clamped to the line's ends); the object's position without a point.
    platform::Vec3 worldPoint(int32_t i) const;
    // The speed to pass point i at, km/h.
    float speedAt(int32_t i) const;
    bool boostAt(int32_t i) const;
    // Flat length of segment i, m.
    float segmentLength(int32_t i) const;

    // The place on the line nearest to `position`, among segments `first` to `first` + `count` - 1
    // (all of them when `count` is 0 or less), so a line that comes back near itself keeps its order.
    LinePlace project(platform::Vec3 position, int32_t first = 0, int32_t count = 0) const;
    // The world point `distance` metres farther along the line than `place` (its end at most).
    platform::Vec3 pointAhead(const LinePlace& place, float distance) const;
    // Metres left along the line from `place` to its last point.
    float distanceLeft(const LinePlace& place) const;
    // The highest speed (km/h) at `place` from which a driver braking at `deceleration` m/s² still
    // meets every point's speed up to `lookDistance` metres ahead.
    float safeSpeedKmh(const LinePlace& place, float deceleration, float lookDistance) const;

    static platform::Reflect<DrivingLine> reflect();
};

}  // namespace gameplay
