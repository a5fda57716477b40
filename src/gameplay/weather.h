#pragma once

#include <memory>
#include <vector>

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace platform {
class Material;
}

namespace gameplay {

// The weather the player chose on the weather screen: in the rain the level takes its rain look (an
// object of the scene with the overcast sky, the light and the fog of a rainy day, and the rain).
class Weather final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> rainLook;  // shown when the stored weather is rain
    float rainSunlight = 0.55f;                // the sun's share that reaches a rainy level

    static platform::Reflect<Weather> reflect();

protected:
    void onStart() override;
};

// At night the player's vehicle throws a pool of light on the road ahead of it, as its headlights
// would: a soft warm patch laid on the ground in front of its wheels.
class NightHeadlights final : public platform::Behaviour {
public:
    float reach = 10;       // m from the vehicle's wheels to the middle of the pool
    float width = 6;        // m across
    float length = 15;      // m along the road
    float strength = 0.4f;  // how much the pool lightens the road, 0..1

    static platform::Reflect<NightHeadlights> reflect();

protected:
    void onStart() override;
    void onLateFrame() override;

private:
    platform::Ref<platform::Object> vehicle_;
    platform::Ref<platform::Object> pool_;
};

// At night the road signs glow as headlights make reflective signs do: the listed materials draw
// unlit, so their arrows and stripes stay as bright and as readable as by day. By day they are lit
// by the scene again (the materials are shared by every level, so each start sets them).
class NightSigns final : public platform::Behaviour {
public:
    std::vector<std::shared_ptr<platform::Material>> materials;

    static platform::Reflect<NightSigns> reflect();

protected:
    void onStart() override;
};

// Rain falling around the camera: `drops` thin streaks in a box about it, falling and starting
// over at the top, so the rain goes wherever the camera does.
class RainStreaks final : public platform::Behaviour {
public:
    int32_t drops = 120;
    float fallSpeed = 22;  // m/s
    float radius = 14;     // m around the camera, across
    float height = 12;     // m of the box, from below the camera to above it

    static platform::Reflect<RainStreaks> reflect();

protected:
    void onStart() override;
    void onLateFrame() override;

private:
    std::vector<platform::Object*> streaks_;
};

}  // namespace gameplay
