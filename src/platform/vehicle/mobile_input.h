#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/reflect.h"

namespace platform::vehicle {

// The on-screen driving controls: the steering wheel sends its value every frame with SetSteer,
// and on-screen buttons hold throttle, brake, boost, handbrake and left/right steering through
// their pointer-down and pointer-up operations. VehicleInput reads it.
class MobileInput final : public Behaviour {
public:
    float steer = 0;  // -1..1 from the steering wheel, +1 to the right
    bool throttleHeld = false;
    bool brakeHeld = false;
    bool boostHeld = false;
    bool handbrakeHeld = false;
    bool leftHeld = false;  // steering buttons
    bool rightHeld = false;

    // Takes -1..1 (clamped; NaN counts as 0).
    void SetSteer(float value);
    void ThrottleDown() { throttleHeld = true; }
    void ThrottleUp() { throttleHeld = false; }
    void BrakeDown() { brakeHeld = true; }
    void BrakeUp() { brakeHeld = false; }
    void BoostDown() { boostHeld = true; }
    void BoostUp() { boostHeld = false; }
    void HandbrakeDown() { handbrakeHeld = true; }
    void HandbrakeUp() { handbrakeHeld = false; }
    void LeftDown() { leftHeld = true; }
    void LeftUp() { leftHeld = false; }
    void RightDown() { rightHeld = true; }
    void RightUp() { rightHeld = false; }
    // Lets go of every button (a paused game or a hidden control set must not keep driving).
    void ReleaseAll();

    // The steering of wheel and buttons together, -1..1.
    float steerValue() const;

    static auto reflect() {
        return platform::Reflect<MobileInput>("MobileInput")
            .field("steer", &MobileInput::steer)
            .field("throttleHeld", &MobileInput::throttleHeld)
            .field("brakeHeld", &MobileInput::brakeHeld)
            .field("boostHeld", &MobileInput::boostHeld)
            .field("handbrakeHeld", &MobileInput::handbrakeHeld)
            .field("leftHeld", &MobileInput::leftHeld)
            .field("rightHeld", &MobileInput::rightHeld)
            .method("SetSteer", &MobileInput::SetSteer)
            .method("ThrottleDown", &MobileInput::ThrottleDown)
            .method("ThrottleUp", &MobileInput::ThrottleUp)
            .method("BrakeDown", &MobileInput::BrakeDown)
            .method("BrakeUp", &MobileInput::BrakeUp)
            .method("BoostDown", &MobileInput::BoostDown)
            .method("BoostUp", &MobileInput::BoostUp)
            .method("HandbrakeDown", &MobileInput::HandbrakeDown)
            .method("HandbrakeUp", &MobileInput::HandbrakeUp)
            .method("LeftDown", &MobileInput::LeftDown)
            .method("LeftUp", &MobileInput::LeftUp)
            .method("RightDown", &MobileInput::RightDown)
            .method("RightUp", &MobileInput::RightUp)
            .method("ReleaseAll", &MobileInput::ReleaseAll);
    }

protected:
    void onDisable() override { ReleaseAll(); }
};

}  // namespace platform::vehicle
