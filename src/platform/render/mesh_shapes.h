#pragma once

#include "platform/render/mesh.h"

namespace platform {

// The generated shapes, centred on the object's origin. Faces are flat-shaded where the shape has
// edges; uvs run 0..1 across each face.

// A box of `size` (m) along x, y and z.
Mesh makeBox(Vec3 size);
// A ramp inside the box of `size`: the floor at the bottom, a vertical face at the far end
// (+z) and a slope rising from the near bottom edge (-z) to the far top edge.
Mesh makeWedge(Vec3 size);
// A flat rectangle in the x-z plane facing up, `size.x` by `size.y` m.
Mesh makePlane(Vec2 size);
// An upright cylinder, `size.x` by `size.z` m across and `size.y` m tall, with caps.
Mesh makeCylinder(Vec3 size, int segments);
// An upright cone, `size.x` by `size.z` m across its base and `size.y` m tall to its point, with a base.
Mesh makeCone(Vec3 size, int segments);
// A sphere (an ellipsoid for unequal sizes) of `size` m across, in rings and segments.
Mesh makeSphere(Vec3 size, int rings, int segments);
// A slab of a ring around the origin, `height` m thick and flat on top, between `innerRadius` (0: a
// slice of a disc) and `outerRadius`, spanning `degrees` split evenly either side of +z in
// `segments` steps. Road corners and the lines painted round them are made of these.
Mesh makeArc(float outerRadius, float innerRadius, float height, float degrees, int segments);

}  // namespace platform
