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
    Vec3 hub{0, -(safeTravel() - compression_), 0};
    v->setLocalPosition(hub);
    v->setLocalRotation(Quat::euler(spinAngle_, steerAngle_, 0));

    Object* s = strut.get();
    if (!s || s->destroyed()) {
        return;
    }
    if (!strutFixed_) {
        strutAnchor_ = s->localPosition();
        strutFixed_ = true;
    }
    Vec3 span = hub - strutAnchor_;
    float length = span.length();
    if (length < 1e-4f) {
        return;
    }
    // Its y axis turned (the shortest way) to point from the wheel's centre up to where it is
    // fixed; its middle halfway between.
    Vec3 dir = span * (-1 / length);
    Vec3 axis = cross(kUp, dir);
    float turn = std::acos(math::clamp(dir.y, -1, 1)) * kRadToDeg;
    s->setLocalRotation(axis.lengthSquared() > 1e-12f ? Quat::angleAxis(turn, axis.normalized())
                                                      : Quat::angleAxis(turn, kRight));
    s->setLocalPosition(strutAnchor_ + span * 0.5f);
    Vec3 scale = s->localScale();
    s->setLocalScale({scale.x, length, scale.z});
}

}  // namespace platform::vehicle
