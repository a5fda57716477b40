#pragma once

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace platform {
class MeshRenderer;
}

namespace gameplay {

// Damage a player sees on the car itself: the paint of the player's vehicle (its "Body" object)
// darkens towards scorched grey as the vehicle loses health, so a battered car looks battered
// from the first hard knock on.
class DamageTint final : public platform::Behaviour {
public:
    float darkest = 0.8f;  // the share of the paint's brightness gone when no health is left, 0..1

    static platform::Reflect<DamageTint> reflect();

    // The tint on the body for `left`, the share of the starting health left (1 untouched).
    platform::Color tintFor(float left) const;

protected:
    void onFrame() override;

private:
    platform::Ref<platform::MeshRenderer> body_;
    platform::Color paint_;  // the body's own tint, before any damage
};

}  // namespace gameplay
