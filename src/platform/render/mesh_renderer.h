#pragma once

#include <memory>

#include "platform/core/behaviour.h"
#include "platform/core/reflect.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace platform {

// Draws a mesh on its object with a material: a generated shape sized by `size`, or a mesh file.
class MeshRenderer final : public Behaviour {
public:
    enum class Shape { Box, Cylinder, Plane, Wedge, Sphere, Arc, Cone };

    Shape shape = Shape::Box;
    // m: box extents; cylinder, cone and sphere: across x, height y, across z; plane: x by z;
    // arc: outer radius, thickness, inner radius
    Vec3 size{1, 1, 1};
    int32_t segments = 24;               // around a cylinder, cone or sphere, along an arc
    float arcDegrees = 90;               // an arc's span, split evenly either side of +z
    std::shared_ptr<Mesh> mesh;          // a mesh file; when set it replaces the shape
    std::shared_ptr<Material> material;  // shared with every renderer that names it
    Color color;                         // tints the material's colour (white keeps it)
    bool castShadows = true;
    bool receiveShadows = true;

    // The mesh drawn: the file, or the shape made (again only after a size or shape change).
    const Mesh& sharedMesh() const;
    // The colour drawn: the material's colour times `color` (white without a material).
    Color drawColor() const;

    static auto reflect() {
        return Reflect<MeshRenderer>("MeshRenderer")
            .field("shape", &MeshRenderer::shape)
            .field("size", &MeshRenderer::size)
            .field("segments", &MeshRenderer::segments)
            .field("arcDegrees", &MeshRenderer::arcDegrees)
            .field("mesh", &MeshRenderer::mesh)
            .field("material", &MeshRenderer::material)
            .field("color", &MeshRenderer::color)
            .field("castShadows", &MeshRenderer::castShadows)
            .field("receiveShadows", &MeshRenderer::receiveShadows);
    }

    friend auto reflectEnum(Shape) {
        return Enum<Shape>("MeshShape")
            .value("Box", Shape::Box)
            .value("Cylinder", Shape::Cylinder)
            .value("Plane", Shape::Plane)
            .value("Wedge", Shape::Wedge)
            .value("Sphere", Shape::Sphere)
            .value("Arc", Shape::Arc)
            .value("Cone", Shape::Cone);
    }

protected:
    // Joins the scene's drawn renderers while enabled on an active object.
    void onEnable() override;
    void onDisable() override;

private:
    mutable Mesh made_;
    mutable Shape madeShape_ = Shape::Box;
    mutable Vec3 madeSize_{-1, -1, -1};
    mutable int32_t madeSegments_ = -1;
    mutable float madeArcDegrees_ = -1;
};

}  // namespace platform
