/*
 * Turns wheel slip into short-lived smoke spheres drawn from a fixed ring. onStart makes the
 * spheres once, switched off; after that a puff is only switched on, moved and switched off again.
 * Each late frame ages the live puffs through advance, then walks the wheels and calls emit for
 * those that owe one. The spheres hang under an object of their own rather than under the vehicle,
 * so onDisable and onDestroy have to clear them away themselves.
 */
#include "platform/vehicle/tyre_smoke.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/vehicle/vehicle_root.h"
#include "platform/vehicle/wheel.h"

namespace platform::vehicle {
namespace {

constexpr int kMostPuffs = 24;
constexpr float kFadeIn = 0.12f;      // share of a puff's life it takes to thicken
constexpr float kCarryShare = 0.25f;  // of the vehicle's velocity a new puff keeps
constexpr float kDrag = 2.5f;         // 1/s: how fast a puff loses what it was given
constexpr float kLift = 0.15f;        // m above the contact a puff starts

}  // namespace

void TyreSmoke::onStart() {
    material_ = std::make_shared<Material>();
    material_->color = {0.8f, 0.8f, 0.82f, 1};
    material_->smoothness = 0;
    Object* pool = world().createObject(object().name() + " Tyre Smoke");
    pool_ = pool;
    int count = std::clamp(maxPuffs, 1, kMostPuffs);
    puffs_.resize(static_cast<size_t>(count));
    for (Puff& p : puffs_) {
        p.object = world().createObject("Puff", pool);
        auto* r = p.object->addComponent<MeshRenderer>();
        r->shape = MeshRenderer::Shape::Sphere;
        r->segments = 10;
        r->material = material_;
        r->castShadows = false;
        r->receiveShadows = false;
        p.object->setActive(false);
    }
}

int TyreSmoke::livePuffs() const {
    int n = 0;
    for (const Puff& p : puffs_) {
        n += p.object && p.object->activeSelf() ? 1 : 0;
    }
    return pool_ ? n : 0;
}

float TyreSmoke::thickestAlpha() const {
    float most = 0;
    for (const Puff& p : puffs_) {
        if (pool_ && p.object && p.object->activeSelf()) {
            most = std::max(most, p.object->getComponent<MeshRenderer>()->color.a);
        }
    }
    return most;
}

void TyreSmoke::onLateFrame() {
    auto* root = object().getComponent<VehicleRoot>();
    if (!pool_ || !root || puffs_.empty()) {
        return;
    }
    float dt = world().time().deltaTime;
    // Live puffs age before new ones are made, so a puff made below does not also lose this
    // frame's time.
    for (Puff& p : puffs_) {
        if (p.object && p.object->activeSelf()) {
            advance(p, dt);
        }
    }
    const std::vector<Wheel*>& wheels = root->wheels();
    due_.resize(wheels.size(), -1);
    float threshold = std::max(math::finiteOr(minSlideSpeed, 3.5f), 0.1f);
    float rate = std::clamp(math::finiteOr(puffsPerSecond, 11), 0.0f, 60.0f);
    Vec3 carVelocity = root->body() ? root->body()->velocity : Vec3{};
    for (size_t i = 0; i < wheels.size(); ++i) {
        const Wheel& wheel = *wheels[i];
        float slide = std::fabs(wheel.sideSlip());
        // A wheel locked while the vehicle runs straight has next to no side slip, so the
        // vehicle's forward speed counts as its slide.
        if (wheel.locked()) {
            slide = std::max(slide, std::fabs(root->forwardSpeed()));
        }
        // The slide test is negated so that a slide that is not a number counts as no slide.
        if (!wheel.grounded() || !(slide >= threshold)) {
            due_[i] = -1;
            continue;
        }
        // A tyre that starts to slide puffs at once, then at the rate.
        due_[i] = due_[i] < 0 ? 1 : due_[i] + rate * dt;
        // Whole puffs are paid out and the fraction stays owed: at 11 per second and 60 frames per
        // second a frame adds 0.183, so the sixth frame after the first puff reaches 1.1, makes
        // one and keeps 0.1.
        for (; due_[i] >= 1; due_[i] -= 1) {
            emit(wheel.contactPoint(), carVelocity, std::clamp(slide / (threshold * 3), 0.4f, 1.0f),
                 wheel.surface() ? dustColor : Color{});
        }
    }
}

void TyreSmoke::emit(Vec3 at, Vec3 carVelocity, float strength, Color tint) {
    // The oldest puff, nearly faded by then, makes way for a new one.
    Puff& p = puffs_[next_];
    next_ = (next_ + 1) % puffs_.size();
    Vec3 drift{random_.value() * 2 - 1, 0, random_.value() * 2 - 1};
    p.velocity = carVelocity * kCarryShare + drift * 0.5f;
    p.age = 0;
    p.life = std::clamp(math::finiteOr(puffLifeSeconds, 0.95f), 0.1f, 3.0f) * (0.8f + 0.4f * random_.value());
    p.strength = strength;
    p.tint = tint;
    p.spin = random_.value() * 360;
    p.object->setPosition(at + kUp * kLift + drift * 0.15f);
    p.object->setActive(true);
    // A step of no time sets the start size and an alpha of 0, in place of what the puff's last
    // life left there.
    advance(p, 0);
}

void TyreSmoke::advance(Puff& p, float dt) const {
    p.age += dt;
    if (p.age >= p.life) {
        p.object->setActive(false);
        return;
    }
    float t = p.age / p.life;
    float keep = std::exp(-kDrag * dt);
    p.velocity = {p.velocity.x * keep, p.velocity.y * keep, p.velocity.z * keep};
    Vec3 rise = kUp * (std::clamp(math::finiteOr(riseSpeed, 0.6f), 0.0f, 10.0f) * dt);
    Vec3 at = p.object->position() + p.velocity * dt + rise;
    // It swells quickly at first, then slowly, as smoke spreads.
    float from = std::clamp(math::finiteOr(startSize, 0.35f), 0.01f, 5.0f);
    float to = std::clamp(math::finiteOr(endSize, 1.5f), 0.01f, 10.0f);
    // Halfway through its life a default puff has three quarters of its growth: 0.35 + 1.15 * 0.75
    // = 1.21 m.
    float size = from + (to - from) * (1 - (1 - t) * (1 - t));
    p.object->setPositionAndRotation(at, Quat::euler(0, p.spin, 0));
    p.object->setLocalScale({size, size * 0.8f, size});
    // The alpha peaks where the thickening ends: at t = 0.12 a default puff of full strength
    // reaches 0.42 * 0.88 * 0.88 = 0.33, then fades with the square of the life left.
    float thicken = std::min(1.0f, t / kFadeIn);
    float alpha =
        std::clamp(math::finiteOr(opacity, 0.42f), 0.0f, 1.0f) * p.strength * thicken * (1 - t) * (1 - t);
    // Below 1, so that the renderer blends it, also when the tuning asks for full opacity.
    p.object->getComponent<MeshRenderer>()->color = {p.tint.r, p.tint.g, p.tint.b, std::min(alpha, 0.95f)};
}

void TyreSmoke::onDisable() {
    if (!pool_) {
        return;
    }
    for (Puff& p : puffs_) {
        if (p.object) {
            p.object->setActive(false);
        }
    }
    // Forgets the slides, so a tyre that slides when this is enabled again puffs at once.
    std::fill(due_.begin(), due_.end(), -1.0f);
}

void TyreSmoke::onDestroy() {
    if (Object* pool = pool_.get()) {
        world().destroy(pool);
    }
    puffs_.clear();
}

}  // namespace platform::vehicle
