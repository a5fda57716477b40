#include "platform/render/mesh_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace platform;

namespace {

struct ShapeCase {
    std::string name;
    Mesh mesh;
    Vec3 size;
};

// Every triangle must wind clockwise seen from its normal's side, and every normal be unit length.
void expectWellFormed(const Mesh& m) {
    ASSERT_EQ(m.normals.size(), m.positions.size());
    ASSERT_EQ(m.uvs.size(), m.positions.size());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    ASSERT_GT(m.triangleCount(), 0);
    for (Vec3 n : m.normals) {
        EXPECT_NEAR(n.length(), 1.0f, 1e-4f);
    }
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        for (size_t k = 0; k < 3; ++k) {
            ASSERT_LT(m.indices[i + k], m.positions.size());
        }
        Vec3 a = m.positions[m.indices[i]];
        Vec3 b = m.positions[m.indices[i + 1]];
        Vec3 c = m.positions[m.indices[i + 2]];
        Vec3 face = cross(b - a, c - a);
        if (face.length() < 1e-7f) {
            continue;  // a sliver at a sphere's pole
        }
        Vec3 avg = m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]];
        EXPECT_GT(dot(face, avg), 0) << "triangle " << i / 3 << " winds against its normals";
    }
}

TEST(MeshShapes, EveryShapeIsClosedWoundAndSized) {
    Vec3 size{2, 1, 4};
    ShapeCase cases[] = {
        {"box", makeBox(size), size},
        {"wedge", makeWedge(size), size},
        {"cylinder", makeCylinder(size, 16), size},
        {"sphere", makeSphere(size, 8, 16), size},
        {"cone", makeCone(size, 16), size},
        {"plane", makePlane({2, 4}), {2, 0, 4}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectWellFormed(c.mesh);
        Vec3 lo, hi;
        c.mesh.bounds(lo, hi);
        EXPECT_NEAR(hi.x - lo.x, c.size.x, 1e-3f);
        EXPECT_NEAR(hi.y - lo.y, c.size.y, 1e-3f);
        EXPECT_NEAR(hi.z - lo.z, c.size.z, 1e-3f);
        EXPECT_NEAR(hi.x + lo.x, 0, 1e-4f);  // centred
    }
}

TEST(MeshShapes, CountsFollowTheSegments) {
    EXPECT_EQ(makeBox({1, 1, 1}).triangleCount(), 12);
    EXPECT_EQ(makeBox({1, 1, 1}).vertexCount(), 24);
    EXPECT_EQ(makeWedge({1, 1, 1}).triangleCount(), 8);
    EXPECT_EQ(makePlane({1, 1}).triangleCount(), 2);
    // A side quad and a cap triangle top and bottom per segment.
    EXPECT_EQ(makeCylinder({1, 1, 1}, 10).triangleCount(), 40);
    // A side triangle and a base triangle per segment.
    EXPECT_EQ(makeCone({1, 1, 1}, 10).triangleCount(), 20);
    // Two triangles per cell except one at each pole.
    EXPECT_EQ(makeSphere({1, 1, 1}, 6, 10).triangleCount(), 2 * 6 * 10 - 2 * 10);
}

TEST(MeshShapes, WedgeSlopeRisesTowardsTheFarEnd) {
    // 1 m up over 4 m: the slope's normal leans back towards the near end by atan(1/4).
    Mesh m = makeWedge({2, 1, 4});
    Vec3 slope = m.normals[0];
    EXPECT_NEAR(slope.x, 0, 1e-6f);
    EXPECT_GT(slope.y, 0);
    EXPECT_LT(slope.z, 0);
    EXPECT_NEAR(std::atan2(-slope.z, slope.y) * kRadToDeg, std::atan2(1.0f, 4.0f) * kRadToDeg, 1e-3f);
    // The near edge is on the floor, the far top edge at full height.
    float nearTop = -1e9f;
    float farTop = -1e9f;
    for (Vec3 p : m.positions) {
        (p.z < 0 ? nearTop : farTop) = std::max(p.z < 0 ? nearTop : farTop, p.y);
    }
    EXPECT_NEAR(nearTop, -0.5f, 1e-6f);
    EXPECT_NEAR(farTop, 0.5f, 1e-6f);
}

TEST(MeshShapes, ConeNarrowsToItsPointWithItsSideFacingOutAndUp) {
    // A traffic cone: 0.5 m across, 0.8 m tall.
    Mesh m = makeCone({0.5f, 0.8f, 0.5f}, 12);
    for (size_t i = 0; i < m.positions.size(); ++i) {
        Vec3 p = m.positions[i];
        Vec3 n = m.normals[i];
        // Its width falls linearly from the base to nothing at the top.
        EXPECT_LE(std::hypot(p.x, p.z), 0.25f * (0.4f - p.y) / 0.8f + 1e-4f);
        if (n.y > -0.99f) {
            // The side: up by the slope (0.25 across over 0.8 up), never inwards.
            EXPECT_NEAR(std::atan2(n.y, std::hypot(n.x, n.z)), std::atan2(0.25f, 0.8f), 1e-3f);
            EXPECT_GE(n.x * p.x + n.z * p.z, -1e-5f);
        }
    }
}

TEST(MeshShapes, ArcSpansItsDegreesBetweenItsRadii) {
    // A road corner's 60 degree slice of a disc and the 0.25 m line painted round it.
    struct ArcCase {
        float outer, inner, degrees;
    } cases[] = {{6, 0, 60}, {5.625f, 5.375f, 60}, {3, 1, 360}, {4, 2, 170}};
    for (const ArcCase& c : cases) {
        SCOPED_TRACE(c.degrees);
        Mesh m = makeArc(c.outer, c.inner, 0.3f, c.degrees, 12);
        expectWellFormed(m);
        float widest = 0;
        for (Vec3 p : m.positions) {
            float r = std::hypot(p.x, p.z);
            EXPECT_LE(r, c.outer + 1e-4f);
            EXPECT_GE(r, c.inner - 1e-4f);
            EXPECT_NEAR(std::abs(p.y), 0.15f, 1e-6f);
            if (r > 1e-4f) {
                widest = std::max(widest, std::abs(std::atan2(p.x, p.z)) * kRadToDeg);
            }
        }
        // Split evenly either side of +z.
        EXPECT_NEAR(widest, std::min(c.degrees / 2, 180.0f), 1e-2f);
    }
    // The top is one face per step; a cut ring has its two ends closed.
    Mesh slice = makeArc(6, 0, 0.3f, 60, 12);
    int up = 0;
    for (Vec3 n : slice.normals) {
        up += n.y > 0.99f ? 1 : 0;
    }
    EXPECT_EQ(up, 12 * 4);
    EXPECT_EQ(slice.triangleCount(), 12 * 3 * 2 + 2 * 2);
    expectWellFormed(makeArc(std::nanf(""), -1, 1, 1e9f, 0));
}

TEST(MeshShapes, BadSizesAndSegmentsStayDrawable) {
    float nan = std::nanf("");
    expectWellFormed(makeCylinder({1, 1, 1}, -5));
    expectWellFormed(makeSphere({1, 1, 1}, 0, 1 << 30));
    expectWellFormed(makeCone({1, nan, 1}, 2));
    Mesh flat = makeBox({nan, -1, 1});
    for (Vec3 p : flat.positions) {
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
}

TEST(MeshFile, ObjFacesAreSplitAndMirroredIntoGameAxes) {
    // A right-handed quad facing the viewer at +z; in game axes it faces -z.
    const char* obj =
        "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
        "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
        "f 1/1 2/2 3/3 4/4\n";
    Mesh m;
    std::string error;
    ASSERT_TRUE(parseMeshObj(obj, m, error)) << error;
    EXPECT_EQ(m.triangleCount(), 2);
    expectWellFormed(m);
    EXPECT_NEAR(m.normals[0].z, -1, 1e-5f);
    EXPECT_EQ(m.uvs[2].x, 1);
}

TEST(MeshFile, BrokenFilesSayWhere) {
    struct Bad {
        const char* text;
        bool obj;
        const char* where;
    } cases[] = {
        {"v 0 0 0\nf 1 2 3\n", true, "line 2"},
        {"v 0 0\n", true, "line 1"},
        {"{\"positions\": [0,0,0, 1,0,0, 0,1,0], \"indices\": [0, 1, 7]}", false, "index 7"},
        {"{\"positions\": [0,0,0, 1], \"indices\": []}", false, "/positions"},
        {"{\"positions\": [0,0,0], \"indices\": [-1, 0, 0]}", false, "/indices/0"},
        {"not json", false, "JSON"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        Mesh m;
        std::string error;
        EXPECT_FALSE(c.obj ? parseMeshObj(c.text, m, error) : parseMeshJson(c.text, m, error));
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
    }
}

}  // namespace
