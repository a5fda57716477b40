#include "platform/vehicle/wheel.h"

#include <cmath>

#include "platform/core/object.h"
#include "platform/physics/collider.h"
#include "platform/vehicle/ground_surface.h"

namespace platform::vehicle {

float Wheel::safeRadius() const {
    return std::isfinite(radius) ? math::clamp(radius, 0.05f, 5.0f) : 0.35f;
}

float Wheel::safeTravel() const {
    return std::isfinite(suspensionTravel) ? math::clamp(suspensionTravel, 0.01f, 3.0f) : 0.3f;
}

const GroundSurface* Wheel::surface() const {
    return ground_.get() ? surface_.get() : nullptr;
}

namespace {

// Turns `strut` (the shortest way) so its y axis points from `hub` up to `anchor`, stretches it
// along y to their distance and puts its middle halfway between.
void stretch(Object& strut, Vec3 anchor, Vec3 hub) {
    Vec3 span = anchor - hub;
    float length = span.length();
    if (length < 1e-4f) {
        return;
    }
    Vec3 dir = span * (1 / length);
    Vec3 axis = cross(kUp, dir);
    float turn = std::acos(math::clamp(dir.y, -1, 1)) * kRadToDeg;
    strut.setLocalRotation(axis.lengthSquared() > 1e-12f ? Quat::angleAxis(turn, axis.normalized())
                                                         : Quat::angleAxis(turn, kRight));
    strut.setLocalPosition(hub + span * 0.5f);
    Vec3 scale = strut.localScale();
    strut.setLocalScale({scale.x, length, scale.z});
}

}  // namespace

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

    if (strutAnchors_.size() != struts.size()) {
        strutAnchors_.clear();
        for (const Ref<Object>& r : struts) {
            strutAnchors_.push_back(r.get() ? r.get()->localPosition() : Vec3{});
        }
    }
    for (size_t i = 0; i < struts.size(); ++i) {
        Object* s = struts[i].get();
        if (s && !s->destroyed()) {
            stretch(*s, strutAnchors_[i], hub);
        }
    }
}

}  // namespace platform::vehicle
