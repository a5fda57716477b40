#pragma once

#include "platform/core/input.h"

namespace app {

// A device tilt for machines without one: the Left/Right keys (and a gamepad's stick) lean a phone
// lying face up to one side, smoothly, so that the tilt control scheme can be played and tested at
// a desk. The window and the headless runner feed it once a frame, before the world steps.
class TiltStandIn {
public:
    static constexpr float kMaxTilt = 0.6f;  // g of sideways tilt at a full lean
    static constexpr float kRate = 3.0f;     // g per second the lean follows the keys

    // Leans toward the held keys plus `stick` (-1..1) and writes the reading into `input`.
    void update(float dt, platform::Input& input, float stick = 0);
    float tilt() const { return tilt_; }

private:
    float tilt_ = 0;
};

}  // namespace app
