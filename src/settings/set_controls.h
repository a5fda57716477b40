#pragma once

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace gameplay {
class GameManager;
}

namespace settings {

// Shows the on-screen controls of the stored control scheme in a level and tells the player's
// vehicle whether to steer by the device's tilt.
class SetControls final : public platform::Behaviour {
public:
    platform::Ref<gameplay::GameManager> gameManager;  // its `vehicle` is the player's
    platform::Ref<platform::Object> steeringControls;  // the steering wheel set
    platform::Ref<platform::Object> tiltControls;      // the tilt set
    platform::Ref<platform::Object> buttonControls;    // the buttons set

    static platform::Reflect<SetControls> reflect();

protected:
    void onStart() override;
};

}  // namespace settings
