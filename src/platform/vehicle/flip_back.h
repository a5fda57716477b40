#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/reflect.h"

namespace platform::vehicle {

// Puts a vehicle that lies on its roof or side, nearly still, back on its wheels after a while.
class FlipBack final : public Behaviour {
public:
    float delaySeconds = 3;   // s lying still before it is turned back
    float maxSpeed = 1.5f;    // m/s: faster than walking pace it is still moving
    float tippedUp = 0.5f;    // cos of the tilt beyond which it counts as tipped over
    float liftHeight = 1.2f;  // m it is raised when put back

    // Turns the vehicle upright at once, keeping its heading, and stops it.
    void FlipNow();

    static auto reflect() {
        return platform::Reflect<FlipBack>("FlipBack")
            .field("delaySeconds", &FlipBack::delaySeconds)
            .field("maxSpeed", &FlipBack::maxSpeed)
            .field("tippedUp", &FlipBack::tippedUp)
            .field("liftHeight", &FlipBack::liftHeight)
            .method("FlipNow", &FlipBack::FlipNow);
    }

protected:
    void onFixedStep() override;

private:
    float tipped_ = 0;  // s it has lain tipped over
};

}  // namespace platform::vehicle
