/*
 * Generates the vertices, normals, uvs and triangles of simple solids. The make functions first
 * bring their input into range, so a negative or non-finite size becomes zero and flattens the
 * shape, and then append faces to a new Mesh through the helpers. Faces that meet at a sharp edge
 * have separate vertices there, because a vertex carries only one normal. Triangles must wind
 * clockwise seen from the side their normal points to, and much of the corner ordering serves that
 * rule.
 */
#include "platform/render/mesh_shapes.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Adds a flat quad a-b-c-d, its corners clockwise seen from the side `normal` points to.
void quad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
    // Taken before the corners are added, so it is the index of `a`. By the uvs, a is the bottom
    // left of the texture, b the top left, c the top right and d the bottom right.
    auto base = static_cast<uint32_t>(m.positions.size());
    m.positions.insert(m.positions.end(), {a, b, c, d});
    m.normals.insert(m.normals.end(), 4, normal);
    m.uvs.insert(m.uvs.end(), {Vec2{0, 0}, Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// The corners are used in the order given, so the caller must pass them clockwise seen from the
// side `normal` points to.
void triangle(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 normal) {
    auto base = static_cast<uint32_t>(m.positions.size());
    m.positions.insert(m.positions.end(), {a, b, c});
    m.normals.insert(m.normals.end(), 3, normal);
    m.uvs.insert(m.uvs.end(), {Vec2{0, 0}, Vec2{0, 1}, Vec2{1, 0}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

// A quad whose corner order is turned, when needed, to wind the way `normal` faces.
void facingQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal) {
    // Only a, b and c are tested. If two of them coincide the product is zero and the order is
    // kept, so a caller that may pass such a quad must already have it wound correctly. Turning
    // the order also turns the texture, as d then takes the first uv.
    if (dot(cross(b - a, c - a), normal) < 0) {
        quad(m, d, c, b, a, normal);
    } else {
        quad(m, a, b, c, d, normal);
    }
}

// NaN and both infinities become 0 as well, which keeps them out of the vertices.
float positive(float v) {
    return std::isfinite(v) ? std::max(0.0f, v) : 0.0f;
}

Vec3 positive(Vec3 v) {
    return {positive(v.x), positive(v.y), positive(v.z)};
}

// The level direction of step `i` of `n` round an upright shape, clockwise from +z seen from above.
Vec3 around(int i, int n) {
    // With n = 4, steps 0, 1, 2 and 3 point to +z, +x, -z and -x.
    float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    return {std::sin(a), 0, std::cos(a)};
}

// The level normal of an upright shape's side of half extents `h` where direction `d` meets it (the
// ellipse's normal, for unequal widths).
Vec3 outward(Vec3 d, Vec3 h) {
    // Dividing by the half extents tilts the normal toward the narrower axis: for h.x = 2, h.z = 1
    // and d halfway between x and z, it is about (0.45, 0, 0.89). A width of zero skips the
    // division.
    Vec3 n = Vec3{h.x > 0 ? d.x / h.x : d.x, 0, h.z > 0 ? d.z / h.z : d.z}.normalized();
    return n.lengthSquared() == 0 ? d : n;
}

// The flat disc closing an upright shape of half extents `h` at its top or bottom, in `n` steps.
void addCap(Mesh& m, Vec3 h, int n, bool top) {
    float y = top ? h.y : -h.y;
    Vec3 normal{0, top ? 1.0f : -1.0f, 0};
    // The centre comes first and the rim follows, so rim step i is at centre + 1 + i. The rim has
    // its own vertices because its normal is vertical, unlike the side's.
    auto centre = static_cast<uint32_t>(m.positions.size());
    m.positions.push_back({0, y, 0});
    m.normals.push_back(normal);
    m.uvs.push_back({0.5f, 0.5f});
    for (int i = 0; i < n; ++i) {
        Vec3 d = around(i, n);
        m.positions.push_back({d.x * h.x, y, d.z * h.z});
        m.normals.push_back(normal);
        m.uvs.push_back({0.5f + 0.5f * d.x, 0.5f + 0.5f * d.z});
    }
    for (int i = 0; i < n; ++i) {
        uint32_t a = centre + 1 + static_cast<uint32_t>(i);
        // The remainder joins the last rim vertex back to the first.
        uint32_t b = centre + 1 + static_cast<uint32_t>((i + 1) % n);
        if (top) {
            m.indices.insert(m.indices.end(), {centre, a, b});
        } else {
            // Seen from below the rim steps run the other way round, so two corners swap to keep
            // the triangle clockwise.
            m.indices.insert(m.indices.end(), {centre, b, a});
        }
    }
}

}  // namespace

Mesh makeBox(Vec3 size) {
    // Half extents centre the box on the origin: a size of 2, 1, 4 gives corners at ±1, ±0.5, ±2.
    Vec3 h = positive(size) * 0.5f;
    Mesh m;
    // -z (near), +z (far), -x, +x, -y, +y; each quad seen from outside starts bottom-left.
    quad(m, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z}, {0, 0, -1});
    quad(m, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z}, {0, 0, 1});
    quad(m, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}, {-1, 0, 0});
    quad(m, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}, {1, 0, 0});
    quad(m, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {0, -1, 0});
    quad(m, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {0, 1, 0});
    return m;
}

Mesh makeWedge(Vec3 size) {
    Vec3 s = positive(size);
    Vec3 h = s * 0.5f;
    Mesh m;
    // The slope runs along (0, s.y, s.z), and swapping the parts with one sign changed gives the
    // perpendicular that points up and back. A height of 3 over a depth of 4 gives (0, 0.8, -0.6).
    Vec3 slope = Vec3{0, s.z, -s.y}.normalized();
    // With neither height nor depth there is no slope to take a normal from.
    if (slope.lengthSquared() == 0) {
        slope = kUp;
    }
    quad(m, {-h.x, -h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, -h.y, -h.z}, slope);
    quad(m, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z}, {0, 0, 1});
    quad(m, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {0, -1, 0});
    triangle(m, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, -h.z}, {-1, 0, 0});
    triangle(m, {h.x, -h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}, {1, 0, 0});
    return m;
}

Mesh makeArc(float outerRadius, float innerRadius, float height, float degrees, int segments) {
    float outer = positive(outerRadius);
    // An inner radius larger than the outer one is cut to it, leaving a ring of no width instead
    // of one turned inside out.
    float inner = std::min(positive(innerRadius), outer);
    float h = positive(height) * 0.5f;
    float span = std::clamp(std::isfinite(degrees) ? degrees : 0.0f, 0.0f, 360.0f) * kDegToRad;
    int n = std::clamp(segments, 1, 256);
    Mesh m;
    // Steps run from minus half the span to plus half: 90 degrees in 2 segments puts them at -45,
    // 0 and 45, with 0 facing +z.
    auto at = [&](int i, float r, float y) {
        float a = -span * 0.5f + span * static_cast<float>(i) / static_cast<float>(n);
        return Vec3{std::sin(a) * r, y, std::cos(a) * r};
    };
    auto across = [&](int i) {
        float a = -span * 0.5f + span * static_cast<float>(i) / static_cast<float>(n);
        return Vec3{std::sin(a), 0, std::cos(a)};
    };
    for (int i = 0; i < n; ++i) {
        facingQuad(m, at(i, inner, h), at(i, outer, h), at(i + 1, outer, h), at(i + 1, inner, h), kUp);
        // With an inner radius of 0 the first two corners coincide and facingQuad can't tell the
        // winding, so this order has to be clockwise from below as written.
        facingQuad(m, at(i, inner, -h), at(i + 1, inner, -h), at(i + 1, outer, -h), at(i, outer, -h), -kUp);
        // One normal halfway between the two steps serves the whole quad, so the curved walls are
        // shaded as flat facets.
        Vec3 mid = (across(i) + across(i + 1)).normalized();
        facingQuad(m, at(i, outer, -h), at(i, outer, h), at(i + 1, outer, h), at(i + 1, outer, -h), mid);
        // At radius 0 the inner wall would have no width.
        if (inner > 0) {
            facingQuad(m, at(i, inner, -h), at(i + 1, inner, -h), at(i + 1, inner, h), at(i, inner, h), -mid);
        }
    }
    if (span < 2 * kPi) {
        // The two cut ends, facing away from the slab along the arc.
        Vec3 first = across(0);
        Vec3 last = across(n);
        // A quarter turn of the end's direction gives the normal along the arc. For a 90 degree
        // arc the first end faces about (-0.71, 0, -0.71) and the last (0.71, 0, -0.71).
        Vec3 backFirst{-first.z, 0, first.x};
        Vec3 backLast{last.z, 0, -last.x};
        facingQuad(m, at(0, inner, -h), at(0, inner, h), at(0, outer, h), at(0, outer, -h), backFirst);
        facingQuad(m, at(n, inner, -h), at(n, outer, -h), at(n, outer, h), at(n, inner, h), backLast);
    }
    return m;
}

Mesh makePlane(Vec2 size) {
    float hx = positive(size.x) * 0.5f;
    float hz = positive(size.y) * 0.5f;
    Mesh m;
    // A single quad, so there is no underside. The texture's v runs toward +z.
    quad(m, {-hx, 0, -hz}, {-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz}, kUp);
    return m;
}

Mesh makeCylinder(Vec3 size, int segments) {
    Vec3 h = positive(size) * 0.5f;
    // Three is the fewest steps that enclose any volume.
    int n = std::clamp(segments, 3, 256);
    Mesh m;
    // Side: a column of two vertices per segment edge, smooth normals; the seam repeats a column.
    for (int i = 0; i <= n; ++i) {
        Vec3 d = around(i, n);
        Vec3 p{d.x * h.x, 0, d.z * h.z};
        Vec3 normal = outward(d, h);
        // The repeated column has the place of the first but u = 1. Sharing the first column would
        // run the texture backwards across the last segment.
        float u = static_cast<float>(i) / static_cast<float>(n);
        m.positions.push_back({p.x, -h.y, p.z});
        m.positions.push_back({p.x, h.y, p.z});
        m.normals.insert(m.normals.end(), 2, normal);
        m.uvs.push_back({u, 0});
        m.uvs.push_back({u, 1});
    }
    for (int i = 0; i < n; ++i) {
        // Column i has its bottom vertex at 2i and its top one at 2i + 1, so b + 2 and b + 3
        // belong to the next column. The last segment ends on the repeated column and needs no
        // wrap.
        auto b = static_cast<uint32_t>(i * 2);
        // Seen from outside, a clockwise turn about +y moves from around(i) to around(i + 1) leftwards.
        m.indices.insert(m.indices.end(), {b, b + 3, b + 1, b, b + 2, b + 3});
    }
    addCap(m, h, n, false);
    addCap(m, h, n, true);
    return m;
}

Mesh makeCone(Vec3 size, int segments) {
    Vec3 h = positive(size) * 0.5f;
    int n = std::clamp(segments, 3, 256);
    Mesh m;
    // The side's normal leans up by the slope: outward across the base, up by its radius over the height.
    auto slopeNormal = [&](Vec3 d) {
        // The radius in this direction, which differs round an elliptical base. With radius 3 and
        // height 4 the normal is 0.8 outward and 0.6 up.
        float radius = Vec3{d.x * h.x, 0, d.z * h.z}.length();
        Vec3 tilted = outward(d, h) * (2 * h.y) + Vec3{0, radius, 0};
        return tilted.lengthSquared() > 0 ? tilted.normalized() : kUp;
    };
    for (int i = 0; i < n; ++i) {
        Vec3 d0 = around(i, n);
        Vec3 d1 = around(i + 1, n);
        // Each segment has its own copy of the point, because the normal there is taken halfway
        // between the segment's two edges. With at least three segments those directions are never
        // opposite, so their sum has a direction.
        auto base = static_cast<uint32_t>(m.positions.size());
        m.positions.insert(m.positions.end(), {Vec3{d0.x * h.x, -h.y, d0.z * h.z},
                                               Vec3{d1.x * h.x, -h.y, d1.z * h.z}, Vec3{0, h.y, 0}});
        m.normals.insert(m.normals.end(),
                         {slopeNormal(d0), slopeNormal(d1), slopeNormal((d0 + d1).normalized())});
        float u0 = static_cast<float>(i) / static_cast<float>(n);
        float u1 = static_cast<float>(i + 1) / static_cast<float>(n);
        m.uvs.insert(m.uvs.end(), {Vec2{u0, 0}, Vec2{u1, 0}, Vec2{(u0 + u1) * 0.5f, 1}});
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
    }
    // Only the base needs closing, as the sides meet at the top.
    addCap(m, h, n, false);
    return m;
}

Mesh makeSphere(Vec3 size, int rings, int segments) {
    Vec3 h = positive(size) * 0.5f;
    // Two rings are the fewest that leave a row between the poles.
    int nr = std::clamp(rings, 2, 256);
    int ns = std::clamp(segments, 3, 256);
    Mesh m;
    for (int r = 0; r <= nr; ++r) {
        float polar = kPi * static_cast<float>(r) / static_cast<float>(nr);  // 0 at the bottom
        float y = -std::cos(polar);
        float rr = std::sin(polar);
        // Each row, the poles included, has ns + 1 vertices: the last repeats the first with u =
        // 1, and the equal row length keeps the index arithmetic below simple.
        for (int s = 0; s <= ns; ++s) {
            float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(ns);
            // A point on the unit sphere; scaling it by the half extents gives the position.
            Vec3 d{rr * std::sin(a), y, rr * std::cos(a)};
            Vec3 p{d.x * h.x, d.y * h.y, d.z * h.z};
            // The normal of an ellipsoid is the direction scaled by the inverse radii.
            Vec3 normal{h.x > 0 ? d.x / h.x : 0, h.y > 0 ? d.y / h.y : 0, h.z > 0 ? d.z / h.z : 0};
            // A size of zero on all three axes leaves nothing to scale, so the plain direction is
            // used.
            normal = normal.lengthSquared() > 1e-20f ? normal.normalized() : d.normalized();
            if (normal.lengthSquared() == 0) {
                normal = y < 0 ? Vec3{0, -1, 0} : kUp;
            }
            m.positions.push_back(p);
            m.normals.push_back(normal);
            m.uvs.push_back({static_cast<float>(s) / static_cast<float>(ns),
                             static_cast<float>(r) / static_cast<float>(nr)});
        }
    }
    auto row = static_cast<uint32_t>(ns + 1);
    for (int r = 0; r < nr; ++r) {
        for (int s = 0; s < ns; ++s) {
            uint32_t a = static_cast<uint32_t>(r) * row + static_cast<uint32_t>(s);
            // `b` is the vertex directly above `a`, one row further up.
            uint32_t b = a + row;
            // In the bottom row a and a + 1 are both at the pole, so this triangle would have no
            // area. The test below drops the other triangle at the top pole for the same reason:
            // 12 rings of 24 segments give 528 triangles, not 576.
            if (r > 0) {
                m.indices.insert(m.indices.end(), {a, a + 1, b + 1});
            }
            if (r < nr - 1) {
                m.indices.insert(m.indices.end(), {a, b + 1, b});
            }
        }
    }
    return m;
}

}  // namespace platform
