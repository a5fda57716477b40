/*
 * Checks coverSkyCells against a slower answer worked out independently by casting rays. A camera
 * and some floors go in and a grid of covered flags comes out; expectCoveredCellsHidden then tests
 * the flagged cells point by point with rayHits. That check passes when nothing is flagged, so the
 * first test also demands a minimum count for each case. The second test feeds floors that must
 * leave the grid empty.
 */
#include "app/desktop/sky_cover.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace app::desktop {
namespace {

using platform::Mat4;
using platform::Quat;
using platform::Vec3;

// The grid has 32 x 24 = 768 cells, which is the total to read the minimum counts of the cases
// against.
constexpr int kColumns = 32;
constexpr int kRows = 24;

// A chase camera 3 m above the ground looking along +z, tilted down by `pitch` degrees.
SkyGridView chaseView(float pitch, float farPlane = 300) {
    float a = pitch * 3.14159265f / 180;
    SkyGridView v;
    v.eye = {0, 3, 0};
    // Forward has length 1 and is perpendicular to up at any pitch: -sin a * cos a + cos a * sin a
    // = 0. rayHits relies on both.
    v.forward = {0, -std::sin(a), std::cos(a)};
    // The tangent of half the vertical view angle, about 0.577. Right and up carry the half
    // extents of the screen in their lengths, so forward + right * px + up * py reaches the
    // screen's edges at px and py of -1 and 1.
    float t = std::tan(30 * 3.14159265f / 180);
    v.right = Vec3{1, 0, 0} * (t * 16 / 9);
    v.up = Vec3{0, std::cos(a), std::sin(a)} * t;
    v.farPlane = farPlane;
    return v;
}

SkyFloor box(Vec3 position, Quat rotation, Vec3 scale, Vec3 size) {
    // The box is centred on its origin, so its top lies half its height up: height 2 placed at y =
    // -1 has its top at y = 0. Scale stays in the matrix and is not applied to the halves.
    return {Mat4::trs(position, rotation, scale), size.x * 0.5f, size.z * 0.5f, size.y * 0.5f};
}

// Whether the ray through screen point p meets the floor's top before the far plane, worked out
// from the rectangle's four corners in the world: its plane, then the side of each edge.
bool rayHits(const SkyGridView& v, const SkyFloor& f, float px, float py) {
    // The corners go round the rectangle in an order that makes the normal below point out of the
    // top. A mirroring scale reverses the order and with it the normal.
    std::array<Vec3, 4> c{f.world.transformPoint({-f.halfX, f.top, -f.halfZ}),
                          f.world.transformPoint({-f.halfX, f.top, f.halfZ}),
                          f.world.transformPoint({f.halfX, f.top, f.halfZ}),
                          f.world.transformPoint({f.halfX, f.top, -f.halfZ})};
    Vec3 n = platform::cross(c[1] - c[0], c[3] - c[0]);
    Vec3 ray = v.forward + v.right * px + v.up * py;
    // Right and up are perpendicular to the unit forward, so s is the depth along the view and can
    // be compared with the near and far planes directly.
    float s = platform::dot(n, c[0] - v.eye) / platform::dot(n, ray);
    // The negated comparisons also reject NaN, which a floor without area gives as 0 / 0. The last
    // term rejects an eye that is level with the top or behind it.
    if (!(s > v.nearPlane) || !(s < v.farPlane) || platform::dot(n, v.eye - c[0]) <= 0) {
        return false;
    }
    Vec3 h = v.eye + ray * s;
    for (size_t i = 0; i < 4; ++i) {
        // A point inside lies on the same side of all four edges as the normal tells it; one
        // exactly on an edge gives 0 and counts as a hit.
        if (platform::dot(platform::cross(c[(i + 1) % 4] - c[i], h - c[i]), n) < 0) {
            return false;
        }
    }
    return true;
}

// Every covered cell must be hidden all over: rays through a 7 x 7 spread of its points, corners
// and edges included, all meet one of the floors.
void expectCoveredCellsHidden(const SkyGridView& v, const std::vector<SkyFloor>& floors,
                              const std::vector<uint8_t>& covered) {
    for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < kColumns; ++x) {
            if (!covered[static_cast<size_t>(y * kColumns + x)]) {
                continue;
            }
            for (int j = 0; j <= 6; ++j) {
                for (int i = 0; i <= 6; ++i) {
                    float px = (static_cast<float>(x) + static_cast<float>(i) / 6) / kColumns * 2 - 1;
                    // Row 0 is the bottom of the screen, since py = -1 points against up. Row 23
                    // with j = 6 ends at 24 / 24 * 2 - 1 = 1.
                    float py = (static_cast<float>(y) + static_cast<float>(j) / 6) / kRows * 2 - 1;
                    bool hit = false;
                    for (const SkyFloor& f : floors) {
                        hit = hit || rayHits(v, f, px, py);
                    }
                    ASSERT_TRUE(hit) << "cell " << x << "," << y << " is marked covered but shows sky at "
                                     << px << "," << py;
                }
            }
        }
    }
}

int coveredCount(const std::vector<uint8_t>& covered) {
    int n = 0;
    for (uint8_t c : covered) {
        // Adds the flags themselves, so the sum is a count of cells as long as a covered cell
        // holds 1.
        n += c;
    }
    return n;
}

TEST(SkyCover, TheGroundHidesTheCellsBelowTheHorizonAndNoneAboveIt) {
    struct Case {
        const char* name;
        float pitch;
        std::vector<SkyFloor> floors;
        int atLeast;  // cells covered
    };
    // At a pitch of 60 even the screen's top edge looks 30 degrees down, so the plane fills the
    // view. The two grounds end at x = -3 and x = 3, leaving a strip of sky under the camera that
    // no cell may claim.
    const Case cases[] = {
        {"a wide ground", 10, {box({0, -1, 100}, Quat::identity(), {1, 1, 1}, {460, 2, 730})}, 250},
        {"a ground turned and scaled",
         10,
         {box({5, -1, 80}, Quat::euler(0, 35, 0), {2, 1, 1.5f}, {300, 2, 300})},
         250},
        {"a plane looked down on", 60, {box({0, 0, 0}, Quat::identity(), {1, 1, 1}, {200, 0, 200})}, 700},
        {"two grounds with a gap between",
         10,
         {box({-103, -1, 100}, Quat::identity(), {1, 1, 1}, {200, 2, 400}),
          box({103, -1, 100}, Quat::identity(), {1, 1, 1}, {200, 2, 400})},
         150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkyGridView v = chaseView(c.pitch);
        std::vector<uint8_t> covered;
        coverSkyCells(v, c.floors, kColumns, kRows, covered);
        ASSERT_EQ(covered.size(), static_cast<size_t>(kColumns * kRows));
        EXPECT_GE(coveredCount(covered), c.atLeast);
        expectCoveredCellsHidden(v, c.floors, covered);
    }
    // Level, the top half of the screen looks above the horizon: none of it is covered.
    std::vector<uint8_t> covered;
    coverSkyCells(chaseView(0), {box({0, -1, 0}, Quat::identity(), {1, 1, 1}, {5000, 2, 5000})}, kColumns,
                  kRows, covered);
    // Row 12 starts at py = 12 / 24 * 2 - 1 = 0, where the ray runs level and never comes down to
    // the floor.
    for (int y = kRows / 2; y < kRows; ++y) {
        for (int x = 0; x < kColumns; ++x) {
            EXPECT_EQ(covered[static_cast<size_t>(y * kColumns + x)], 0) << x << "," << y;
        }
    }
}

TEST(SkyCover, FloorsThatCannotHideTheSkyCoverNothing) {
    struct Case {
        const char* name;
        SkyGridView view;
        SkyFloor floor;
    };
    SkyGridView below = chaseView(10);
    below.eye.y = -5;
    // Each floor fails for one reason: the far plane case starts at z = 200 with the plane at 20,
    // and the mirrored and upside down ones turn their top's normal away from the eye.
    const Case cases[] = {
        {"seen from below", below, box({0, -1, 100}, Quat::identity(), {1, 1, 1}, {460, 2, 730})},
        {"past the far plane", chaseView(10, 20),
         box({0, -1, 400}, Quat::identity(), {1, 1, 1}, {460, 2, 400})},
        {"mirrored, so drawn inside out", chaseView(10),
         box({0, -1, 100}, Quat::identity(), {-1, 1, 1}, {460, 2, 730})},
        {"upside down", chaseView(10), box({0, -1, 100}, Quat::euler(180, 0, 0), {1, 1, 1}, {460, 2, 730})},
        {"without size", chaseView(10), box({0, -1, 100}, Quat::identity(), {1, 1, 1}, {0, 2, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with the wrong size and with set flags, so stale contents must be cleared as well
        // as resized: three leftover ones would give a count of 3.
        std::vector<uint8_t> covered(3, 1);
        coverSkyCells(c.view, {c.floor}, kColumns, kRows, covered);
        ASSERT_EQ(covered.size(), static_cast<size_t>(kColumns * kRows));
        EXPECT_EQ(coveredCount(covered), 0);
    }
}

}  // namespace
}  // namespace app::desktop
