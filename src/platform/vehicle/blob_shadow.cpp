/*
 * Paints a soft round texture in code and lays it on a flat plane under the vehicle while shadow
 * maps are off. onStart creates the plane hidden, as an object outside the vehicle's hierarchy;
 * onLateFrame then places, sizes and fades it from the wheel contacts, and onDestroy has to remove
 * it because it is not a child of the vehicle.
 */
#include "platform/vehicle/blob_shadow.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/quality_settings.h"
#include "platform/render/texture.h"
#include "platform/vehicle/vehicle_root.h"
#include "platform/vehicle/wheel.h"

namespace platform::vehicle {
namespace {

constexpr int kTextureSize = 64;
constexpr float kLift = 0.03f;  // m above the contacts, clear of the road and its marks

}  // namespace

std::shared_ptr<Texture> softPatch(uint8_t red, uint8_t green, uint8_t blue) {
    auto t = std::make_shared<Texture>();
    t->wrap = TextureWrap::Clamp;
    t->image.width = kTextureSize;
    t->image.height = kTextureSize;
    t->image.rgba.assign(static_cast<size_t>(kTextureSize * kTextureSize * 4), 0);
    for (int y = 0; y < kTextureSize; ++y) {
        for (int x = 0; x < kTextureSize; ++x) {
            // The half samples texel centres, so the patch is symmetric: u runs from -0.984 to
            // 0.984.
            float u = (static_cast<float>(x) + 0.5f) / kTextureSize * 2 - 1;
            float v = (static_cast<float>(y) + 0.5f) / kTextureSize * 2 - 1;
            float r = std::sqrt(u * u + v * v);
            // Alpha is full up to r = 0.45, about half at 0.725 and zero from 1 outwards, which
            // includes the corners.
            float a = math::smoothStep(0, 1, (1 - r) / 0.55f);
            uint8_t* p = &t->image.rgba[static_cast<size_t>((y * kTextureSize + x) * 4)];
            p[0] = red;
            p[1] = green;
            p[2] = blue;
            p[3] = static_cast<uint8_t>(math::clampToInt(a * 255.0f + 0.5f));
        }
    }
    return t;
}

void BlobShadow::onStart() {
    material_ = std::make_shared<Material>();
    material_->mainTexture = softPatch(0, 0, 0);
    material_->smoothness = 0;
    Object* patch = world().createObject(object().name() + " Blob Shadow");
    auto* r = patch->addComponent<MeshRenderer>();
    r->shape = MeshRenderer::Shape::Plane;
    r->material = material_;
    r->castShadows = false;
    r->receiveShadows = false;
    patch->setActive(false);
    patch_ = patch;
}

void BlobShadow::onLateFrame() {
    Object* patch = patch_.get();
    auto* root = object().getComponent<VehicleRoot>();
    if (!patch || !root) {
        return;
    }
    // Where shadow maps are drawn the car casts a real shadow.
    Vec3 at;
    const int grounded = root->groundContacts(at);
    if (QualitySettings::current().shadows || grounded == 0) {
        patch->setActive(false);
        return;
    }
    // Turned with the car's heading, flat on level ground under it.
    Vec3 forward = object().forward();
    forward.y = 0;
    // A vehicle pointing straight up or down has no heading left once flattened, and a vector that
    // short cannot be normalized reliably.
    if (forward.length() < 1e-4f) {
        forward = kForward;
    }
    patch->setPositionAndRotation(at + kUp * kLift, Quat::lookRotation(forward.normalized(), kUp));
    auto* r = patch->getComponent<MeshRenderer>();
    // Sizes that are not positive finite numbers take the fallback; the rest are capped at 50.
    auto safe = [](float v, float fallback) {
        return std::isfinite(v) && v > 0 ? std::min(v, 50.0f) : fallback;
    };
    r->size = {safe(width, 2.1f), 1, safe(length, 4.4f)};
    // With two of four wheels down the share is 0.5, so a darkness of 0.6 is drawn at 0.3. The
    // lower bound of 1 avoids dividing by zero.
    float share =
        static_cast<float>(grounded) / static_cast<float>(std::max<size_t>(root->wheels().size(), 1));
    // Just below one: drawn see-through, after the ground it lies on.
    r->color = {1, 1, 1, std::min(math::clamp01(std::isfinite(darkness) ? darkness : 0.6f) * share, 0.99f)};
    patch->setActive(true);
}

void BlobShadow::onDestroy() {
    if (Object* patch = patch_.get()) {
        world().destroy(patch);
    }
}

}  // namespace platform::vehicle
