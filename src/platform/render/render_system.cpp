/*
 * Collects the enabled cameras, lights and renderers of a world and turns them into a flat
 * RenderFrame on request. Components add and remove themselves in the three lists; frame() then
 * picks the camera, combines each item's flags with the quality level and works out world-space
 * values. The lists and the frame hold plain pointers, so a component must be removed before it is
 * destroyed, and a frame must not outlive what it points to.
 */
#include "platform/render/render_system.h"

#include <algorithm>

namespace platform {
namespace {

// Keeps the order of the remaining items, which decides ties in activeCamera. An item that is not
// in the list is ignored.
template <class T>
void erase(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

void RenderSystem::remove(MeshRenderer& r) {
    erase(renderers_, &r);
}
void RenderSystem::remove(Light& l) {
    erase(lights_, &l);
}
void RenderSystem::remove(Camera& c) {
    erase(cameras_, &c);
}

Camera* RenderSystem::activeCamera() const {
    Camera* best = nullptr;
    for (Camera* c : cameras_) {
        // The strict comparison lets the earlier camera win a tie: of depths 0, 5 and 5 the second
        // is chosen.
        if (c->isActiveAndEnabled() && (!best || c->depth > best->depth)) {
            best = c;
        }
    }
    return best;
}

// Climbs to the root and multiplies parent * local on the way back, so a child's own transform
// applies first. Nothing is cached: each call walks the whole chain of parents.
Mat4 RenderSystem::worldMatrix(const Object& object) {
    Mat4 local = Mat4::trs(object.localPosition(), object.localRotation(), object.localScale());
    return object.parent() ? worldMatrix(*object.parent()) * local : local;
}

void RenderSystem::frame(RenderFrame& out) const {
    (void)world_;
    // Copied first, because the far plane and the shadow flags below depend on it.
    out.quality = QualitySettings::current();
    out.settings = settings;
    // A material that is not a sky is treated as none. The pointer stays valid because the
    // settings copied above share ownership of the material.
    out.sky = settings.sky && settings.sky->isSky() ? settings.sky.get() : nullptr;
    out.camera = activeCamera();
    if (const Camera* cam = out.camera) {
        out.view = cam->viewMatrix();
        out.cameraPosition = cam->object().position();
        out.fieldOfView = cam->fieldOfView;
        out.nearPlane = cam->nearClipPlane;
        out.farPlane = std::min(cam->farClipPlane, out.quality.drawDistance);
        out.clearToSky = cam->clearFlags == Camera::Clear::Sky && out.sky;
        out.clearColor = cam->backgroundColor;
    } else {
        // Without a camera, the position, field of view, planes and clear colour keep what `out`
        // already held.
        out.view = Mat4::identity();
        out.clearToSky = false;
    }
    out.draws.clear();
    for (const MeshRenderer* r : renderers_) {
        if (!r->isActiveAndEnabled()) {
            continue;
        }
        MeshDraw d;
        d.renderer = r;
        d.mesh = &r->sharedMesh();
        d.material = r->material.get();
        d.color = r->drawColor();
        d.world = worldMatrix(r->object());
        d.castShadows = r->castShadows && out.quality.shadows;
        d.receiveShadows = r->receiveShadows && out.quality.shadows;
        out.draws.push_back(d);
    }
    out.lights.clear();
    for (const Light* l : lights_) {
        if (!l->isActiveAndEnabled()) {
            continue;
        }
        LightItem li;
        li.light = l;
        li.type = l->type;
        li.position = l->object().position();
        li.direction = l->object().forward();
        li.color = l->color;
        li.intensity = l->intensity;
        li.range = l->range;
        li.spotAngle = l->spotAngle;
        li.shadows = l->shadows && out.quality.shadows;
        out.lights.push_back(li);
    }
}

RenderFrame RenderSystem::frame() const {
    RenderFrame f;
    frame(f);
    return f;
}

}  // namespace platform
