#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace objectives {

// A splash where something falls into water: drops of foam burst up and out, fall back and fade,
// then the splash removes itself.
class Splash final : public platform::Behaviour {
public:
    int32_t drops = 12;
    float seconds = 1.2f;  // from the burst until the splash is gone
    float burst = 6;       // m/s: how fast the drops leave the water

    static platform::Reflect<Splash> reflect();

protected:
    void onStart() override;
    void onFrame() override;

private:
    struct Drop {
        platform::Object* object = nullptr;
        platform::Vec3 velocity;
    };
    std::vector<Drop> drops_;
    float age_ = 0;
};

// A splash at `at` (the water's surface where something went in).
void makeSplash(platform::World& world, platform::Vec3 at);

}  // namespace objectives
