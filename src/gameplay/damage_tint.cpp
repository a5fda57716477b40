/*
 * Multiplies the body paint of the player's vehicle by a damage tint on each frame. The colour is
 * worked out from the stored paint, not from the last result, so darkening does not pile up and
 * fades again if health returns. When the body changes, the stored paint goes back to the old one
 * first.
 */
#include "gameplay/damage_tint.h"

#include <algorithm>
#include <cmath>

#include "gameplay/game_manager.h"
#include "gameplay/level_manager.h"
#include "platform/core/object.h"
#include "platform/render/mesh_renderer.h"

namespace gameplay {
namespace {

// Scorched paint: a warm dark grey rather than black, so the car's own colour still shows.
constexpr platform::Color kScorched{0.22f, 0.2f, 0.19f, 1};

}  // namespace

platform::Color DamageTint::tintFor(float left) const {
    const float most = std::isfinite(darkest) ? std::clamp(darkest, 0.0f, 1.0f) : 0.8f;
    const float hurt = std::isfinite(left) ? 1 - std::clamp(left, 0.0f, 1.0f) : 0.0f;
    const float t = most * hurt;
    return {1 + (kScorched.r - 1) * t, 1 + (kScorched.g - 1) * t, 1 + (kScorched.b - 1) * t, 1};
}

void DamageTint::onFrame() {
    GameManager* gm = GameManager::Instance();
    platform::Object* car = gm->vehicle.get();
    platform::Object* body = car ? car->find("Body") : nullptr;
    auto* renderer = body ? body->getComponent<platform::MeshRenderer>() : nullptr;
    if (renderer != body_.get()) {
        // Another vehicle was put in play: the one before gets its own paint back.
        if (platform::MeshRenderer* before = body_.get()) {
            before->color = paint_;
        }
        body_ = renderer;
        if (renderer) {
            // Must be read before the tint is written below, or a darkened colour would be kept as
            // the paint.
            paint_ = renderer->color;
        }
    }
    if (!renderer) {
        return;
    }
    const int32_t start = gm->levelManager ? gm->levelManager->playerHelth : 0;
    const float left = start > 0 ? static_cast<float>(gm->health) / static_cast<float>(start) : 1;
    const platform::Color tint = tintFor(left);
    renderer->color = {paint_.r * tint.r, paint_.g * tint.g, paint_.b * tint.b, paint_.a};
}

platform::Reflect<DamageTint> DamageTint::reflect() {
    return platform::Reflect<DamageTint>("DamageTint").field("darkest", &DamageTint::darkest);
}

}  // namespace gameplay
