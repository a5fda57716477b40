/*
 * Supplies the mesh and colour a renderer is drawn with, and enters or removes it from the world's
 * RenderSystem as it is enabled or disabled. A mesh file takes precedence; otherwise a shape is
 * generated on demand and kept with the settings it was made from.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/world.h"
#include "platform/render/mesh_shapes.h"
#include "platform/render/render_system.h"

namespace platform {

const Mesh& MeshRenderer::sharedMesh() const {
    if (mesh) {
        return *mesh;
    }
    // The remembered size and segment count start at -1, so the first call with ordinary settings
    // builds the shape.
    if (madeShape_ != shape || !(madeSize_ == size) || madeSegments_ != segments ||
        madeArcDegrees_ != arcDegrees) {
        switch (shape) {
            case Shape::Box:
                made_ = makeBox(size);
                break;
            case Shape::Cylinder:
                made_ = makeCylinder(size, segments);
                break;
            case Shape::Plane:
                made_ = makePlane({size.x, size.z});
                break;
            case Shape::Wedge:
                made_ = makeWedge(size);
                break;
            case Shape::Sphere:
                // Half as many rings as segments keeps the steps even: 24 segments and 12 rings
                // are both 15 degrees apart.
                made_ = makeSphere(size, segments / 2, segments);
                break;
            case Shape::Arc:
                // makeArc takes the inner radius before the height, hence x, z, y.
                made_ = makeArc(size.x, size.z, size.y, arcDegrees, segments);
                break;
            case Shape::Cone:
                made_ = makeCone(size, segments);
                break;
        }
        madeShape_ = shape;
        madeSize_ = size;
        madeSegments_ = segments;
        madeArcDegrees_ = arcDegrees;
    }
    return made_;
}

Color MeshRenderer::drawColor() const {
    Color base = material ? material->color : Color{};
    return {base.r * color.r, base.g * color.g, base.b * color.b, base.a * color.a};
}

void MeshRenderer::onEnable() {
    world().system<RenderSystem>().add(*this);
}

void MeshRenderer::onDisable() {
    world().system<RenderSystem>().remove(*this);
}

}  // namespace platform
