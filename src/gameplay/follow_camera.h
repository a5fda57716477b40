#pragma once

#include "platform/core/math.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace gameplay {

// Where a chase view sits: behind and above a target, looking at a point above it.
struct ChasePose {
    platform::Vec3 position;
    platform::Quat rotation;
};

// The pose `distance` m behind and `height` m above a target at `target` heading along
// `heading` (only its flat part counts; a vertical heading counts as +z), looking at the point
// `lookHeight` m above the target.
ChasePose chasePose(platform::Vec3 target, platform::Vec3 heading, float distance, float height, float lookHeight);

// A simple camera that keeps the player's vehicle in view from behind. It eases towards the chase
// pose so bumps and landings do not shake the picture, and stays where it is while the vehicle is
// hidden (after the finish line).
class FollowCamera final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> target;  // empty: the gameplay controller's vehicle
    float distance = 8;                      // m behind the target
    float height = 3.2f;                     // m above it
    float lookHeight = 1.2f;                 // m above the target the camera looks at
    float followSharpness = 6;               // 1/s: how quickly it closes on the chase pose
    float turnSharpness = 4;                 // 1/s: how quickly the heading it follows turns

    static platform::Reflect<FollowCamera> reflect();

protected:
    void onStart() override;
    void onLateFrame() override;

private:
    platform::Vec3 heading_{0, 0, 1};
};

}  // namespace gameplay
