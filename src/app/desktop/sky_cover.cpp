#include "app/desktop/sky_cover.h"

#include <algorithm>
#include <cmath>

namespace app::desktop {

using platform::cross;
using platform::dot;
using platform::Vec3;

namespace {

// Floors in one mask: the few large ones of a level matter, the rest are left out.
constexpr size_t kMaxFloors = 32;
// Kept off the rectangle's edges and the clip planes (m, and as a fraction of the depth), so that
// rounding in the rasteriser cannot leave a pixel at a cell's corner uncovered.
constexpr float kEdgeMargin = 0.05f;
constexpr float kDepthMargin = 0.01f;

struct FloorFrame {
    Vec3 origin;  // the rectangle's corner at -x, -z
    Vec3 edgeX;   // along its x side, the whole length
    Vec3 edgeZ;   // along its z side
    Vec3 normal;  // the side it is drawn from
    float g11 = 0, g12 = 0, g22 = 0, gramDet = 0;
    float marginX = 0, marginZ = 0;  // as fractions of the sides
};

bool frameOf(const SkyFloor& f, FloorFrame& out) {
    const platform::Mat4& m = f.world;
    Vec3 x = m.transformDirection({1, 0, 0});
    Vec3 y = m.transformDirection({0, 1, 0});
    Vec3 z = m.transformDirection({0, 0, 1});
    // A mirrored object is drawn inside out; such a floor is not trusted to cover anything.
    if (!(dot(x, cross(y, z)) > 0) || !(f.halfX > kEdgeMargin) || !(f.halfZ > kEdgeMargin)) {
        return false;
    }
    out.origin = m.transformPoint({-f.halfX, f.top, -f.halfZ});
    out.edgeX = x * (2 * f.halfX);
    out.edgeZ = z * (2 * f.halfZ);
    out.normal = cross(out.edgeZ, out.edgeX);
    out.g11 = dot(out.edgeX, out.edgeX);
    out.g12 = dot(out.edgeX, out.edgeZ);
    out.g22 = dot(out.edgeZ, out.edgeZ);
    out.gramDet = out.g11 * out.g22 - out.g12 * out.g12;
    if (!(out.gramDet > 1e-12f) || !std::isfinite(out.gramDet)) {
        return false;
    }
    out.marginX = kEdgeMargin / std::sqrt(out.g11);
    out.marginZ = kEdgeMargin / std::sqrt(out.g22);
    return true;
}

// Whether the ray eye + ray * s meets the rectangle, from its drawn side, between the planes.
bool covers(const FloorFrame& f, const SkyGridView& view, Vec3 ray) {
    float towards = dot(f.normal, ray);
    float height = dot(f.normal, view.eye - f.origin);
    if (!(height > 0) || !(towards < 0)) {
        return false;
    }
    // The ray's length along the view is 1, so s is the depth of the point it meets.
    float s = height / -towards;
    if (!(s > view.nearPlane * (1 + kDepthMargin)) || !(s < view.farPlane * (1 - kDepthMargin))) {
        return false;
    }
    Vec3 h = view.eye + ray * s - f.origin;
    float h1 = dot(h, f.edgeX);
    float h2 = dot(h, f.edgeZ);
    float a = (h1 * f.g22 - h2 * f.g12) / f.gramDet;
    float b = (h2 * f.g11 - h1 * f.g12) / f.gramDet;
    return a >= f.marginX && a <= 1 - f.marginX && b >= f.marginZ && b <= 1 - f.marginZ;
}

}  // namespace

void coverSkyCells(const SkyGridView& view, const std::vector<SkyFloor>& floors, int columns, int rows,
                   std::vector<uint8_t>& covered) {
    columns = std::max(columns, 0);
    rows = std::max(rows, 0);
    covered.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), 0);
    std::vector<FloorFrame> frames;
    for (const SkyFloor& f : floors) {
        FloorFrame frame;
        if (frames.size() < kMaxFloors && frameOf(f, frame)) {
            frames.push_back(frame);
        }
    }
    if (frames.empty() || covered.empty()) {
        return;
    }
    // One bit a floor at each corner of the grid; a cell is covered when one floor has all four.
    const int cornerColumns = columns + 1;
    std::vector<uint32_t> corners(static_cast<size_t>(cornerColumns) * static_cast<size_t>(rows + 1), 0);
    for (int gy = 0; gy <= rows; ++gy) {
        float py = static_cast<float>(gy) / static_cast<float>(rows) * 2 - 1;
        for (int gx = 0; gx <= columns; ++gx) {
            float px = static_cast<float>(gx) / static_cast<float>(columns) * 2 - 1;
            Vec3 ray = view.forward + view.right * px + view.up * py;
            uint32_t bits = 0;
            for (size_t k = 0; k < frames.size(); ++k) {
                if (covers(frames[k], view, ray)) {
                    bits |= 1u << k;
                }
            }
            corners[static_cast<size_t>(gy * cornerColumns + gx)] = bits;
        }
    }
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            auto at = [&](int cx, int cy) { return corners[static_cast<size_t>(cy * cornerColumns + cx)]; };
            uint32_t all = at(x, y) & at(x + 1, y) & at(x, y + 1) & at(x + 1, y + 1);
            covered[static_cast<size_t>(y * columns + x)] = all != 0 ? 1 : 0;
        }
    }
}

}  // namespace app::desktop
