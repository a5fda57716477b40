#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/reflect.h"
#include "platform/core/ref.h"
#include "platform/vehicle/mobile_input.h"

namespace platform::vehicle {

class VehicleRoot;

// Reads the player's controls each fixed step and hands them to the vehicle root beside it: the
// on-screen controls (MobileInput), or the device's tilt for steering when `useAccelerometer` is
// set, plus the keyboard (arrows or WASD, Space handbrake, left Shift boost) and a gamepad.
class VehicleInput final : public Behaviour {
public:
    bool useAccelerometer = false;  // steer by tilting the device instead of the on-screen wheel
    Ref<MobileInput> mobileInput;   // empty: the first MobileInput of the scene
    float tiltForFullLock = 0.45f;  // g of sideways tilt that steer fully
    float tiltDeadZone = 0.05f;     // g of tilt that does nothing
    float keySteerSpeed = 4;        // per second: how fast the keys move the steering to full lock
    bool keyboard = true;           // the keyboard drives too
    bool gamepad = true;            // a gamepad drives too

    static auto reflect() {
        return platform::Reflect<VehicleInput>("VehicleInput")
            .field("useAccelerometer", &VehicleInput::useAccelerometer)
            .field("mobileInput", &VehicleInput::mobileInput)
            .field("tiltForFullLock", &VehicleInput::tiltForFullLock)
            .field("tiltDeadZone", &VehicleInput::tiltDeadZone)
            .field("keySteerSpeed", &VehicleInput::keySteerSpeed)
            .field("keyboard", &VehicleInput::keyboard)
            .field("gamepad", &VehicleInput::gamepad);
    }

protected:
    void onStart() override;
    void onFixedStep() override;
    void onDisable() override;

private:
    float tiltSteer() const;

    float keySteer_ = 0;
};

}  // namespace platform::vehicle
