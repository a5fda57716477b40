#include "platform/vehicle/boost_flame.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/vehicle/vehicle_engine.h"
#include "platform/vehicle/vehicle_root.h"

namespace platform::vehicle {
namespace {

MeshRenderer* cone(World& world, Object* parent, const char* name,
                   const std::shared_ptr<Material>& material) {
    Object* o = world.createObject(name, parent);
    auto* r = o->addComponent<MeshRenderer>();
    r->shape = MeshRenderer::Shape::Cone;
    r->material = material;
    r->castShadows = false;
    r->receiveShadows = false;
    return r;
}

}  // namespace

void BoostFlame::onStart() {
    // Unlit and see-through, so the flame glows the same by day and by night.
    outer_ = std::make_shared<Material>();
    outer_->shader = Shader::Unlit;
    outer_->color = {1.0f, 0.58f, 0.12f, 0.85f};
    core_ = std::make_shared<Material>();
    core_->shader = Shader::Unlit;
    core_->color = {1.0f, 0.95f, 0.7f, 1};
    Object* flame = world().createObject("Boost Flame", &object());
    // The cones point up their y axis: turned to stream back along the vehicle's -z.
    flame->setLocalRotation(Quat::euler(-90, 0, 0));
    cone(world(), flame, "Outer", outer_);
    cone(world(), flame, "Core", core_);
    flame->setActive(false);
    flame_ = flame;
}

void BoostFlame::show(bool on) {
    if (Object* flame = flame_.get()) {
        flame->setActive(on);
    }
    if (AudioSource* sound = boostSound.get()) {
        if (on && !sound->isPlaying()) {
            sound->loop = true;
            sound->Play();
        } else if (!on && sound->isPlaying()) {
            sound->Stop();
        }
    }
}

void BoostFlame::onLateFrame() {
    Object* flame = flame_.get();
    auto* root = object().getComponent<VehicleRoot>();
    VehicleEngine* engine = root ? root->engine() : nullptr;
    const bool boosting = engine && engine->boosting() && enabled();
    show(boosting);
    if (!boosting || !flame) {
        return;
    }
    // A flicker in length and width every frame; the core is shorter and thinner.
    const float full = std::clamp(math::finiteOr(length, 1.5f), 0.05f, 10.0f);
    const float across = std::clamp(math::finiteOr(width, 0.4f), 0.02f, 3.0f);
    const float reach = full * (0.7f + 0.3f * random_.value());
    const float thick = across * (0.85f + 0.15f * random_.value());
    const Vec3 mouth = std::isfinite(exhaust.x + exhaust.y + exhaust.z) ? exhaust : Vec3{0, 0.35f, -2.1f};
    // The cone's base sits at the exhaust, its tip `reach` behind it.
    flame->setLocalPosition(mouth + Vec3{0, 0, -reach / 2});
    auto* outer = flame->child(0)->getComponent<MeshRenderer>();
    auto* core = flame->child(1)->getComponent<MeshRenderer>();
    outer->size = {thick, reach, thick};
    core->size = {thick * 0.6f, reach * 0.75f, thick * 0.6f};
    core->object().setLocalPosition({0, -reach * 0.125f, 0});
}

void BoostFlame::onDisable() {
    show(false);
}

}  // namespace platform::vehicle
