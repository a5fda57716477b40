/*
 * Runs a fixed pool of spheres as smoke puffs. onStart creates them inactive; onFrame sends up at
 * most one a frame, at a pace set by the health lost, then ages, lifts, grows and fades those in
 * the air. A puff's age is its whole state: -1 is free, 0 or more is in flight.
 */
#include "gameplay/damage_smoke.h"

#include <algorithm>

#include "gameplay/game_manager.h"
#include "gameplay/level_manager.h"
#include "platform/core/object.h"
#include "platform/render/mesh_renderer.h"

namespace gameplay {

namespace {

constexpr float kPuffSeconds = 1.4f;  // a puff's life, rising and spreading

}  // namespace

void DamageSmoke::onStart() {
    // The pool is sized here only, so a later change to puffs has no effect; 0 or less gives no
    // smoke.
    const int32_t count = std::clamp(puffs, 0, 40);
    for (int32_t i = 0; i < count; ++i) {
        platform::Object* o = world().createObject("Smoke", &object());
        auto* mesh = o->addComponent<platform::MeshRenderer>();
        mesh->shape = platform::MeshRenderer::Shape::Sphere;
        mesh->castShadows = false;
        o->setActive(false);
        puffs_.push_back({o, -1});
    }
}

void DamageSmoke::onFrame() {
    GameManager* gm = GameManager::Instance();
    platform::Object* car = gm->vehicle.get();
    const int32_t start = gm->levelManager ? gm->levelManager->playerHelth : 0;
    // Without a level manager or a positive starting health, the vehicle counts as unhurt.
    const float left = start > 0 ? static_cast<float>(gm->health) / static_cast<float>(start) : 1;
    const float dt = world().time().deltaTime;
    // The less health is left, the more often a puff goes up and the darker it is.
    const float hurt = std::clamp((startsBelow - left) / std::max(startsBelow, 0.01f), 0.0f, 1.0f);
    sinceLast_ += dt;
    // The gap shrinks from 0.12 s to 0.04 s: with startsBelow 0.6 and 0.3 left, hurt is 0.5 and
    // the gap 0.08 s. The timer restarts only when a free puff is found, so with the whole pool in
    // the air the next one goes up once one is free.
    if (car && left < startsBelow && sinceLast_ > 0.12f - 0.08f * hurt) {
        for (Puff& p : puffs_) {
            if (p.age < 0) {
                sinceLast_ = 0;
                p.age = 0;
                p.object->setPosition(car->position() + car->forward() * 1.2f + platform::kUp * 1.1f);
                p.object->setActive(true);
                break;
            }
        }
    }
    // Applied to puffs already in the air too, from 0.75 grey down to 0.25.
    const float shade = 0.75f - 0.5f * hurt;
    for (Puff& p : puffs_) {
        if (p.age < 0) {
            continue;
        }
        p.age += dt;
        if (p.age >= kPuffSeconds) {
            p.age = -1;
            p.object->setActive(false);
            continue;
        }
        const float t = p.age / kPuffSeconds;
        p.object->setPosition(p.object->position() + platform::kUp * (1.6f * dt));
        auto* mesh = p.object->getComponent<platform::MeshRenderer>();
        const float size = 0.25f + 0.8f * t;
        mesh->size = {size, size, size};
        mesh->color = {shade, shade, shade, 0.45f * (1 - t)};
    }
}

platform::Reflect<DamageSmoke> DamageSmoke::reflect() {
    return platform::Reflect<DamageSmoke>("DamageSmoke")
        .field("startsBelow", &DamageSmoke::startsBelow)
        .field("puffs", &DamageSmoke::puffs);
}

}  // namespace gameplay
