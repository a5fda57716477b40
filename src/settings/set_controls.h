#pragma once

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace gameplay {
class GameManager;
}

namespace settings {

// Shows the on-screen controls of the stored control scheme in a level and tells the player's
// vehicle whether to steer by the device's tilt; without a tilt to read, the tilt scheme falls back
// to the buttons and says so.
class SetControls final : public platform::Behaviour {
public:
    platform::Ref<gameplay::GameManager> gameManager;  // its `vehicle` is the player's
    platform::Ref<platform::Object> steeringControls;  // the steering wheel set
    platform::Ref<platform::Object> tiltControls;      // the tilt set
    platform::Ref<platform::Object> buttonControls;    // the buttons set
    // Shown when the tilt scheme is chosen on a device that gives no tilt (a browser that refused
    // its motion sensor): the buttons steer instead.
    platform::Ref<platform::Object> noTiltNote;

    static platform::Reflect<SetControls> reflect();

protected:
    void onStart() override;
};

}  // namespace settings
