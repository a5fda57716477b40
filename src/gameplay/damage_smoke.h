#pragma once

#include <vector>

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace gameplay {

// Damage a player sees: once the player's vehicle has lost a share of its health, smoke rises from
// its front, thicker the more it has lost.
class DamageSmoke final : public platform::Behaviour {
public:
    float startsBelow = 0.6f;  // the share of its starting health below which it smokes
    int32_t puffs = 16;        // puffs in the air at once at the most

    static platform::Reflect<DamageSmoke> reflect();

protected:
    void onStart() override;
    void onFrame() override;

private:
    struct Puff {
        platform::Object* object = nullptr;
        float age = -1;  // seconds; below 0: not in the air
    };
    std::vector<Puff> puffs_;
    float sinceLast_ = 0;
};

}  // namespace gameplay
