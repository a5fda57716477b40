#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/reflect.h"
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
    Vec3 tiltLevel{0, 0, -1};       // g: the device's reading held as the player holds it to drive straight
    float tiltSensitivity = 1;      // times the tilt's effect on the steering (0.25 to 4)
    float keySteerSpeed = 4;        // per second: how fast the keys move the steering to full lock
    bool keyboard = true;           // the keyboard drives too
    bool gamepad = true;            // a gamepad drives too

    static auto reflect() {
        return platform::Reflect<VehicleInput>("VehicleInput")
            .field("useAccelerometer", &VehicleInput::useAccelerometer)
            .field("mobileInput", &VehicleInput::mobileInput)
            .field("tiltForFullLock", &VehicleInput::tiltForFullLock)
            .field("tiltDeadZone", &VehicleInput::tiltDeadZone)
            .field("tiltLevel", &VehicleInput::tiltLevel)
            .field("tiltSensitivity", &VehicleInput::tiltSensitivity)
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

// The sideways part of a device reading in g, positive to the right, measured from the attitude
// held as level: the reading turned about the device's long axis by the level reading's roll. With
// the device face up as level it is the reading's own x.
float sidewaysTilt(Vec3 reading, Vec3 level);

}  // namespace platform::vehicle
