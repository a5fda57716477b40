/*
 * Builds a short burst of foam spheres and animates them by hand, without rigid bodies. makeSplash
 * places an object and adds the behaviour, onStart creates the drops as its children with their
 * starting velocities, and onFrame moves and fades them until the whole object is destroyed.
 */
#include "objectives/splash.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/render/mesh_renderer.h"

namespace objectives {

namespace {

constexpr float kGravity = 9.81f;

}  // namespace

void Splash::onStart() {
    // A negative count gives no drops, and the upper bound limits how many objects one splash can
    // create.
    const int32_t count = std::clamp(drops, 0, 64);
    for (int32_t i = 0; i < count; ++i) {
        platform::Object* o = world().createObject("Drop", &object());
        auto* mesh = o->addComponent<platform::MeshRenderer>();
        mesh->shape = platform::MeshRenderer::Shape::Sphere;
        // Sizes repeat in threes: 0.35, 0.60, 0.85.
        const float size = 0.35f + 0.25f * static_cast<float>(i % 3);
        mesh->size = {size, size, size};
        mesh->color = {0.92f, 0.96f, 1, 0.8f};
        mesh->castShadows = false;
        // Evenly round the point of entry, alternately steep and wide.
        const float angle = static_cast<float>(i) * 6.2831853f / static_cast<float>(std::max(count, 1));
        // With the default burst of 6, even drops go up at 6 and out at 2.1, odd ones up at 4.2
        // and out at 3.6.
        const float out = burst * (i % 2 == 0 ? 0.35f : 0.6f);
        const float up = burst * (i % 2 == 0 ? 1.0f : 0.7f);
        drops_.push_back({o, {std::cos(angle) * out, up, std::sin(angle) * out}});
    }
}

void Splash::onFrame() {
    const float dt = world().time().deltaTime;
    age_ += dt;
    // The floor keeps the division for the fade away from zero when the duration is zero or
    // negative.
    const float life = seconds > 0.05f ? seconds : 0.05f;
    if (age_ >= life) {
        world().destroy(&object());
        return;
    }
    const float fade = 1 - age_ / life;
    for (Drop& d : drops_) {
        d.velocity.y -= kGravity * dt;
        d.object->setLocalPosition(d.object->localPosition() + d.velocity * dt);
        if (auto* mesh = d.object->getComponent<platform::MeshRenderer>()) {
            // Starts from the same 0.8 that onStart gives the colour; halfway through its life a
            // drop is at 0.4.
            mesh->color.a = 0.8f * fade;
        }
    }
}

platform::Reflect<Splash> Splash::reflect() {
    return platform::Reflect<Splash>("Splash")
        .field("drops", &Splash::drops)
        .field("seconds", &Splash::seconds)
        .field("burst", &Splash::burst);
}

void makeSplash(platform::World& world, platform::Vec3 at) {
    platform::Object* o = world.createObject("Splash");
    o->setPosition(at);
    o->addComponent<Splash>();
}

}  // namespace objectives
