#pragma once

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace gameplay {

class GameManager;

// The chase camera: stays `distance` m behind the player's vehicle along a damped heading and
// `height` m above it at a damped height, always looking at it. It runs after every frame step,
// so it sees the vehicle where physics and the frame left it.
class PlayerSmoothFollow final : public platform::Behaviour {
public:
    platform::Ref<GameManager> gameManager;  // whose vehicle is followed; set in the scene
    platform::Ref<platform::Object> target;  // the followed vehicle, taken before the first frame
    float distance = 10;                     // m behind the target, measured flat
    float height = 5;                        // m above the target
    float rotationDamping = 0;               // 1/s: how fast the heading catches up; 0 never turns
    float heightDamping = 0;                 // 1/s: how fast the height catches up; 0 never moves

    static platform::Reflect<PlayerSmoothFollow> reflect();

protected:
    // Before the first frame: takes the controller's vehicle as the target.
    void onStart() override;
    // After every component's frame step.
    void onLateFrame() override;
};

}  // namespace gameplay
