#pragma once

#include <vector>

#include "platform/core/reflect.h"
#include "platform/core/world.h"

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
