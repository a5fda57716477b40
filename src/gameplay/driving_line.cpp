/*
 * Answers questions of place and speed about a polyline stored in its object's local axes. project
 * turns a world position into a segment and a distance along it; pointAhead, distanceLeft and
 * safeSpeedKmh start from such a place and walk the segments after it. Lengths are flat, but
 * returned points keep their height. World points are worked out on each call, so the line follows
 * its object.
 */
#include "gameplay/driving_line.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gameplay {

using platform::Vec3;

namespace {

Vec3 flat(Vec3 v) {
    return {v.x, 0, v.z};
}

}  // namespace

Vec3 DrivingLine::worldPoint(int32_t i) const {
    const platform::Object& o = object();
    if (points.empty()) {
        return o.position();
    }
    size_t index = static_cast<size_t>(std::clamp(i, 0, pointCount() - 1));
    // Rotation and position are applied, the object's scale is not.
    return o.position() + o.rotation() * points[index].position;
}

float DrivingLine::speedAt(int32_t i) const {
    if (points.empty()) {
        return cruiseSpeedKmh;
    }
    float s = points[static_cast<size_t>(std::clamp(i, 0, pointCount() - 1))].speedKmh;
    return s > 0 ? s : cruiseSpeedKmh;
}

bool DrivingLine::boostAt(int32_t i) const {
    // An index out of range is refused rather than clamped, so a boost at the last point does not
    // carry on past it.
    return i >= 0 && i < pointCount() && points[static_cast<size_t>(i)].boost;
}

float DrivingLine::segmentLength(int32_t i) const {
    if (i < 0 || i >= segmentCount()) {
        return 0;
    }
    return flat(worldPoint(i + 1) - worldPoint(i)).length();
}

LinePlace DrivingLine::project(Vec3 position, int32_t first, int32_t count) const {
    LinePlace best;
    if (segmentCount() == 0) {
        best.offset = flat(position - worldPoint(0)).length();
        return best;
    }
    int32_t from = std::clamp(first, 0, segmentCount() - 1);
    // The window is cut at the line's end: with 5 segments, first 4 and count 3 search segment 4
    // alone.
    int32_t to = count > 0 ? std::min(segmentCount(), from + count) : segmentCount();
    if (count <= 0) {
        from = 0;
    }
    float bestDistance = std::numeric_limits<float>::max();
    for (int32_t i = from; i < to; ++i) {
        Vec3 a = flat(worldPoint(i));
        Vec3 ab = flat(worldPoint(i + 1)) - a;
        float length = ab.length();
        // The dot product over the squared length is the share of the segment covered: 4 m along a
        // 10 m segment gives 40 / 100 = 0.4. Two points in one spot would divide by zero, so they
        // take 0.
        float t = length > 1e-6f
                      ? std::clamp(platform::dot(flat(position) - a, ab) / (length * length), 0.0f, 1.0f)
                      : 0;
        float d = (flat(position) - (a + ab * t)).length();
        // Ties go to the later segment, so a place at a corner moves on to the next leg.
        if (d <= bestDistance + 1e-4f) {
            bestDistance = d;
            best = {i, t * length, d};
        }
    }
    return best;
}

Vec3 DrivingLine::pointAhead(const LinePlace& place, float distance) const {
    if (segmentCount() == 0) {
        return worldPoint(0);
    }
    int32_t i = std::clamp(place.segment, 0, segmentCount() - 1);
    float along = place.along + std::max(0.0f, distance);
    // Uses up whole segments until the rest fits: on segments of 10 and 20 m, 12 m ahead of 4 m
    // makes 16, which leaves 6 m into the second, t = 0.3.
    while (i < segmentCount()) {
        float length = segmentLength(i);
        if (along <= length || i == segmentCount() - 1) {
            float t = length > 1e-6f ? std::min(1.0f, along / length) : 1.0f;
            return worldPoint(i) + (worldPoint(i + 1) - worldPoint(i)) * t;
        }
        along -= length;
        ++i;
    }
    return worldPoint(pointCount() - 1);
}

float DrivingLine::distanceLeft(const LinePlace& place) const {
    if (segmentCount() == 0) {
        return 0;
    }
    int32_t i = std::clamp(place.segment, 0, segmentCount() - 1);
    float left = segmentLength(i) - place.along;
    for (int32_t j = i + 1; j < segmentCount(); ++j) {
        left += segmentLength(j);
    }
    // A place whose along exceeds its segment's length could give a negative sum.
    return std::max(0.0f, left);
}

float DrivingLine::safeSpeedKmh(const LinePlace& place, float deceleration, float lookDistance) const {
    if (segmentCount() == 0) {
        return speedAt(0);
    }
    int32_t i = std::clamp(place.segment, 0, segmentCount() - 1);
    float a = std::max(0.1f, deceleration);
    // The point behind the place counts until it is passed, so a slow corner stays slow through.
    float safe = place.along < 2.0f ? speedAt(i) : std::numeric_limits<float>::max();
    float ahead = segmentLength(i) - place.along;
    for (int32_t j = i + 1; j < pointCount() && ahead <= lookDistance; ++j) {
        float v = speedAt(j) / 3.6f;
        // Braking from u to v over d metres obeys u² = v² + 2ad. A 36 km/h point (10 m/s) 20 m
        // ahead, braking at 5 m/s², allows sqrt(300) = 17.3 m/s, about 62 km/h.
        float reachable = std::sqrt(v * v + 2 * a * std::max(0.0f, ahead)) * 3.6f;
        safe = std::min(safe, reachable);
        ahead += segmentLength(j);
    }
    // Caps the result at the faster end of the current segment, which also replaces the float
    // maximum when no point was in reach.
    return std::min(safe, std::max(speedAt(i), speedAt(i + 1)));
}

platform::Reflect<DrivingLine> DrivingLine::reflect() {
    return platform::Reflect<DrivingLine>("DrivingLine")
        .field("points", &DrivingLine::points)
        .field("cruiseSpeedKmh", &DrivingLine::cruiseSpeedKmh);
}

}  // namespace gameplay
