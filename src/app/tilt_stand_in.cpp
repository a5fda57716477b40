#include "app/tilt_stand_in.h"

#include <algorithm>
#include <cmath>

namespace app {

void TiltStandIn::update(float dt, platform::Input& input, float stick) {
    float keys =
        (input.held(platform::Key::Right) ? 1.0f : 0.0f) - (input.held(platform::Key::Left) ? 1.0f : 0.0f);
    float lean = std::isfinite(stick) ? keys + stick : keys;
    float target = std::clamp(lean, -1.0f, 1.0f) * kMaxTilt;
    float step = std::isfinite(dt) ? std::max(dt, 0.0f) * kRate : 0.0f;
    tilt_ = platform::math::moveTowards(tilt_, target, step);
    // Turned about its long axis, gravity leaves the screen's normal for its x axis.
    input.setAcceleration({tilt_, 0, -std::sqrt(std::max(0.0f, 1.0f - tilt_ * tilt_))});
}

}  // namespace app
