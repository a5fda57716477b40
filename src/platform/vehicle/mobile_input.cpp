/*
 * Merges wheel and button steering into one clamped value and lets go of the held buttons
 * together.
 */
#include "platform/vehicle/mobile_input.h"

#include <cmath>

#include "platform/core/math.h"

namespace platform::vehicle {

void MobileInput::SetSteer(float value) {
    steer = std::isfinite(value) ? math::clamp(value, -1.0f, 1.0f) : 0.0f;
}

void MobileInput::ReleaseAll() {
    throttleHeld = brakeHeld = boostHeld = handbrakeHeld = leftHeld = rightHeld = false;
}

float MobileInput::steerValue() const {
    float buttons = (rightHeld ? 1.0f : 0.0f) - (leftHeld ? 1.0f : 0.0f);
    // steer is a public field, so its value may not have come through SetSteer.
    float wheel = std::isfinite(steer) ? steer : 0.0f;
    return math::clamp(wheel + buttons, -1.0f, 1.0f);
}

}  // namespace platform::vehicle
