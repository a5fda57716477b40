/*
 * Turns new knocks recorded by the VehicleRoot on the same object into sparks and a crash sound.
 * onStart builds a fixed pool of inactive spark objects, and onFrame compares the root's knock
 * count with knocks_ to decide whether burst lights some of them. The same onFrame then moves,
 * shrinks and puts out the lit ones. An object's active flag marks its spark as in use.
 */
#include "platform/vehicle/crash_effects.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/vehicle/vehicle_root.h"

namespace platform::vehicle {
namespace {

constexpr int kPoolSize = 40;

}  // namespace

void CrashEffects::onStart() {
    material_ = std::make_shared<Material>();
    material_->shader = Shader::Unlit;
    material_->color = {1.0f, 0.78f, 0.3f, 1};
    Object* pool = world().createObject(object().name() + " Sparks");
    pool_ = pool;
    sparks_.resize(kPoolSize);
    for (Spark& s : sparks_) {
        s.object = world().createObject("Spark", pool);
        auto* r = s.object->addComponent<MeshRenderer>();
        r->size = {1, 1, 1};
        r->material = material_;
        r->castShadows = false;
        r->receiveShadows = false;
        s.object->setActive(false);
    }
    // Knocks counted before this point are taken as seen, so they throw no sparks on the first
    // frame.
    if (VehicleRoot* root = object().getComponent<VehicleRoot>()) {
        knocks_ = root->lastKnock().count;
    }
}

// The top 24 bits over 2^24 give a value from 0 up to but not including 1, which a float holds
// exactly.
float CrashEffects::random01() {
    // Its own sequence, so that effects never shift the game's seeded random numbers.
    seed_ = seed_ * 1664525u + 1013904223u;
    return static_cast<float>(seed_ >> 8) / 16777216.0f;
}

int CrashEffects::liveSparks() const {
    int n = 0;
    for (const Spark& s : sparks_) {
        n += s.object && s.object->activeSelf() ? 1 : 0;
    }
    return n;
}

void CrashEffects::onFrame() {
    if (!pool_) {
        return;  // the sparks went with a scene load
    }
    float dt = world().time().deltaTime;
    if (VehicleRoot* root = object().getComponent<VehicleRoot>()) {
        const VehicleRoot::Knock& k = root->lastKnock();
        // knocks_ stays -1 until a root has been seen, and that first sight only sets the count.
        // Several knocks between two frames give at most one burst.
        if (knocks_ >= 0 && k.count > knocks_ && k.normalSpeed >= minKnockSpeed) {
            burst(k.point, k.normal, k.normalSpeed);
        }
        knocks_ = k.count;
    }
    for (Spark& s : sparks_) {
        if (!s.object || !s.object->activeSelf()) {
            continue;
        }
        s.age += dt;
        if (s.age >= s.life) {
            s.object->setActive(false);
            continue;
        }
        s.velocity.y -= 9.81f * dt;
        Vec3 p = s.object->position() + s.velocity * dt;
        float shrink = 1 - s.age / s.life;
        // Stretched along its flight, as a glowing streak.
        Vec3 dir = s.velocity.normalized();
        // In a nearly vertical flight kUp would be almost parallel to dir and leave the roll
        // ill-defined, so kForward takes its place.
        Quat facing = dir.lengthSquared() > 0
                          ? Quat::lookRotation(dir, std::fabs(dir.y) > 0.95f ? kForward : kUp)
                          : Quat{};
        s.object->setPositionAndRotation(p, facing);
        s.object->setLocalScale({s.size * shrink, s.size * shrink, s.size * (1 + 3 * shrink)});
    }
}

void CrashEffects::burst(Vec3 point, Vec3 normal, float speed) {
    float full = std::isfinite(fullKnockSpeed) && fullKnockSpeed > 0 ? fullKnockSpeed : 20.0f;
    // With the default settings a knock at 10 m/s has strength 0.5, which gives 8 sparks and a
    // volume of 0.675.
    float strength = std::clamp(speed / full, 0.2f, 1.0f);
    int count = std::clamp(static_cast<int>(std::lround(static_cast<float>(sparksPerKnock) * strength)), 1,
                           kPoolSize);
    float life = std::isfinite(sparkLifeSeconds) ? std::clamp(sparkLifeSeconds, 0.05f, 3.0f) : 0.55f;
    float fly = std::isfinite(sparkSpeed) ? std::clamp(sparkSpeed, 0.0f, 50.0f) : 7.0f;
    for (Spark& s : sparks_) {
        if (count == 0) {
            break;
        }
        // Sparks still glowing are left alone, so a burst soon after another may light fewer than
        // count.
        if (!s.object || s.object->activeSelf()) {
            continue;
        }
        --count;
        // Off the surface in a wide cone around the normal, a little upwards.
        Vec3 spread{random01() * 2 - 1, random01() * 1.2f - 0.2f, random01() * 2 - 1};
        Vec3 dir = (normal + spread * 0.9f + kUp * 0.3f).normalized();
        s.velocity = dir * (fly * strength * (0.5f + 0.5f * random01()));
        s.age = 0;
        s.life = life * (0.6f + 0.4f * random01());
        s.size = 0.06f + 0.05f * random01();
        s.object->setPosition(point);
        s.object->setActive(true);
    }
    if (AudioSource* a = crashSound.get()) {
        a->volume = 0.35f + 0.65f * strength;
        a->Play();
    }
}

// onFrame is what ages the sparks, so they are put out here rather than left hanging in the world.
void CrashEffects::onDisable() {
    if (!pool_) {
        return;
    }
    for (Spark& s : sparks_) {
        if (s.object) {
            s.object->setActive(false);
        }
    }
}

void CrashEffects::onDestroy() {
    // The pool is not a child of the vehicle, so it is destroyed explicitly.
    if (Object* pool = pool_.get()) {
        world().destroy(pool);
    }
    sparks_.clear();
}

}  // namespace platform::vehicle
