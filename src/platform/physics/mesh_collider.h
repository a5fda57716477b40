#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/collider.h"

class btTriangleMesh;

namespace platform {

// A static surface of triangles for roads and terrain, given as vertices with triangle indices or
// as a heightfield grid (or both: the grid's triangles come after the listed ones). Only static
// colliders may be meshes; below a Rigidbody it is ignored with a warning.
class MeshCollider final : public Collider {
public:
    std::vector<Vec3> vertices;      // m, local
    std::vector<int32_t> triangles;  // three indices into `vertices` per triangle
    int32_t heightfieldColumns = 0;  // grid cells along local x; 0: no heightfield
    int32_t heightfieldRows = 0;     // grid cells along local z
    Vec2 cellSize{1, 1};             // m: one cell's extent along x (x) and z (y)
    std::vector<float> heights;      // m: (columns + 1) × (rows + 1) heights, row by row from z = 0

    MeshCollider();
    ~MeshCollider() override;

    // Triangles the shape holds after the last build (bad ones are left out).
    int32_t triangleCount() const { return triangleCount_; }

    static auto reflect() {
        return platform::Reflect<MeshCollider>("MeshCollider")
            .base<Collider>()
            .field("vertices", &MeshCollider::vertices)
            .field("triangles", &MeshCollider::triangles)
            .field("heightfieldColumns", &MeshCollider::heightfieldColumns)
            .field("heightfieldRows", &MeshCollider::heightfieldRows)
            .field("cellSize", &MeshCollider::cellSize)
            .field("heights", &MeshCollider::heights);
    }

protected:
    std::unique_ptr<btCollisionShape> makeShape(Vec3 scale) override;

private:
    std::unique_ptr<btTriangleMesh> mesh_;
    int32_t triangleCount_ = 0;
};

}  // namespace platform
