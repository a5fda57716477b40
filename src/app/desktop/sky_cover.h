#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/mat4.h"

namespace app::desktop {

// The view as the sky's grid sees it: the ray through a point p of the screen (-1..1 on both axes)
// is forward + right * p.x + up * p.y, its length along forward 1.
struct SkyGridView {
    platform::Vec3 eye;
    platform::Vec3 forward;  // unit
    platform::Vec3 right;    // scaled to the half width of the view at depth 1
    platform::Vec3 up;       // scaled to the half height of the view at depth 1
    float nearPlane = 0.3f;
    float farPlane = 1000;
};

// The flat top of an opaque box or plane that is drawn this frame: the rectangle of half sides
// `halfX` and `halfZ` at height `top` in the object's space, facing its +y.
struct SkyFloor {
    platform::Mat4 world;
    float halfX = 0;
    float halfZ = 0;
    float top = 0;
};

// Marks the cells of a columns x rows grid over the screen (row by row from the bottom) that one
// floor wholly hides between the near and the far plane. A floor seen from above covers a convex
// part of the screen, so a cell whose four corners it covers is covered all over: the sky behind
// such a cell is never seen, and its gradient need not be drawn. `covered` gets one entry a cell.
void coverSkyCells(const SkyGridView& view, const std::vector<SkyFloor>& floors, int columns, int rows,
                   std::vector<uint8_t>& covered);

}  // namespace app::desktop
