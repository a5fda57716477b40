#include "platform/vehicle/wheel.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/vehicle/ground_surface.h"

namespace platform::vehicle {

float Wheel::safeRadius() const { return std::isfinite(radius) ? math::clamp(radius, 0.05f, 5.0f) : 0.35f; }

float Wheel::safeTravel() const {
    return std::isfinite(suspensionTravel) ? math::clamp(suspensionTravel, 0.01f, 3.0f) : 0.3f;
}

const GroundSurface* Wheel::surface() const { return ground_.get() ? surface_.get() : nullptr; }

void Wheel::onLateFrame() {
    Object* v = visual.get();
    if (!v) {
        v = object().child(0);
        if (!v || v->destroyed()) {
            return;
        }
        visual = v;
    }
    // Down the travel from the mount; rolled about its axle, then steered about the vertical.
    v->setLocalPosition({0, -(safeTravel() - compression_), 0});
    v->setLocalRotation(Quat::euler(spinAngle_, steerAngle_, 0));
}

}  // namespace platform::vehicle
