#include "platform/ui/delayed_activation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/world.h"

namespace platform {

void DelayedActivation::onStart() {
    if (fadeIn) {
        fadeIn->alpha = 0;
    }
}

void DelayedActivation::onFrame() {
    if (done_) {
        return;
    }
    // A long first frame (the scene loading) does not count as time the title was seen.
    waited_ += std::min(world().time().unscaledDeltaTime, 0.1f);
    if (fadeIn) {
        float fade = std::isfinite(fadeSeconds) && fadeSeconds > 0 ? fadeSeconds : 0.0f;
        fadeIn->alpha = fade > 0 ? std::min(1.0f, waited_ / fade) : 1.0f;
    }
    float delay = std::isfinite(delaySeconds) ? std::max(0.0f, delaySeconds) : 0.0f;
    if (waited_ >= delay) {
        done_ = true;
        if (fadeIn) {
            fadeIn->alpha = 1;
        }
        if (target) {
            target->setActive(true);
        }
    }
}

}  // namespace platform
