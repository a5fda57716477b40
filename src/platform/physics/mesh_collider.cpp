/*
 * Turns listed triangles and an optional height grid into one Bullet triangle mesh. Both sources
 * pass through the same filter, and a single warning counts what was dropped. The Bullet shape
 * only points at the mesh, so the collider must keep the mesh alive as long as the shape.
 */
#include "platform/physics/mesh_collider.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/bullet_convert.h"

namespace platform {

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(Vec3 scale) {
    auto mesh = std::make_unique<btTriangleMesh>(true, false);
    int32_t skipped = 0;
    auto add = [&](Vec3 a, Vec3 b, Vec3 c) {
        // The cross product is twice the area, taken before scaling, so triangles up to about 5e-7
        // m² are dropped.
        if (!bullet::finite(a) || !bullet::finite(b) || !bullet::finite(c) ||
            cross(b - a, c - a).lengthSquared() <= 1e-12f) {
            ++skipped;
            return;
        }
        mesh->addTriangle(bullet::toBt(Vec3::scale(a, scale)), bullet::toBt(Vec3::scale(b, scale)),
                          bullet::toBt(Vec3::scale(c, scale)));
    };

    int64_t count = static_cast<int64_t>(vertices.size());
    // An incomplete last triple is never read: 7 indices give two triangles, and the leftover
    // counts as one bad entry below.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        int32_t ia = triangles[i];
        int32_t ib = triangles[i + 1];
        int32_t ic = triangles[i + 2];
        if (ia < 0 || ib < 0 || ic < 0 || ia >= count || ib >= count || ic >= count) {
            ++skipped;
            continue;
        }
        add(vertices[static_cast<size_t>(ia)], vertices[static_cast<size_t>(ib)],
            vertices[static_cast<size_t>(ic)]);
    }
    if (triangles.size() % 3 != 0) {
        ++skipped;
    }

    if (heightfieldColumns > 0 || heightfieldRows > 0) {
        int64_t cols = heightfieldColumns;
        int64_t rows = heightfieldRows;
        float cx = bullet::safeLength(cellSize.x);
        float cz = bullet::safeLength(cellSize.y);
        if (cols <= 0 || rows <= 0 || static_cast<int64_t>(heights.size()) != (cols + 1) * (rows + 1)) {
            log::warn("physics",
                      "heightfield of \"" + object().path() +
                          "\" needs (columns + 1) × (rows + 1) = " + std::to_string((cols + 1) * (rows + 1)) +
                          " heights, has " + std::to_string(heights.size()) + "; the grid is left out");
        } else {
            // Each row holds cols + 1 heights: with 2 columns, at(1, 1) reads heights[4].
            auto at = [&](int64_t col, int64_t row) {
                float h = heights[static_cast<size_t>(row * (cols + 1) + col)];
                return Vec3{static_cast<float>(col) * cx, h, static_cast<float>(row) * cz};
            };
            for (int64_t row = 0; row < rows; ++row) {
                for (int64_t col = 0; col < cols; ++col) {
                    // Both halves of a cell share one diagonal and wind the same way, with their
                    // normals towards local +y.
                    add(at(col, row), at(col, row + 1), at(col + 1, row + 1));
                    add(at(col, row), at(col + 1, row + 1), at(col + 1, row));
                }
            }
        }
    }

    if (skipped > 0) {
        log::warn("physics",
                  "mesh of \"" + object().path() + "\": " + std::to_string(skipped) +
                      " bad triangles (indices out of range, not finite or without area) left out");
    }
    triangleCount_ = mesh->getNumTriangles();
    if (triangleCount_ == 0) {
        mesh_.reset();
        return nullptr;
    }
    // Moving the pointer below leaves the mesh at the address the shape has stored.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    mesh_ = std::move(mesh);
    return shape;
}

}  // namespace platform
