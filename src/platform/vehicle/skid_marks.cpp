#include "platform/vehicle/skid_marks.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/vehicle/vehicle_root.h"
#include "platform/vehicle/wheel.h"

namespace platform::vehicle {
namespace {

constexpr float kMinStrip = 0.25f;  // m a wheel moves before the next strip is laid
constexpr float kLift = 0.012f;     // m above the ground, clear of its surface
constexpr float kMaxStrip = 3.0f;   // m: a longer jump (a reset, a flight) starts a new mark

}  // namespace

void SkidMarks::onStart() {
    material_ = std::make_shared<Material>();
    // White: each mark's own colour says what it lies on.
    material_->color = {1, 1, 1, 1};
    material_->smoothness = 0;
    Object* pool = world().createObject(object().name() + " Skid Marks");
    pool_ = pool;
    int count = std::clamp(maxMarks, 8, 2000);
    marks_.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Object* m = world().createObject("Skid Mark", pool);
        auto* r = m->addComponent<MeshRenderer>();
        r->material = material_;
        r->castShadows = false;
        m->setActive(false);
        marks_.push_back(m);
    }
}

int SkidMarks::marksOnGround() const {
    int n = 0;
    for (const Object* m : marks_) {
        n += m->activeSelf() ? 1 : 0;
    }
    return pool_ ? n : 0;
}

Object* SkidMarks::nextMark() {
    Object* m = marks_[next_];
    next_ = (next_ + 1) % marks_.size();
    return m;
}

void SkidMarks::onLateFrame() {
    auto* root = object().getComponent<VehicleRoot>();
    if (!pool_ || !root || marks_.empty()) {
        return;
    }
    const std::vector<Wheel*>& wheels = root->wheels();
    last_.resize(wheels.size());
    marking_.resize(wheels.size(), false);
    float w = std::isfinite(width) ? std::clamp(width, 0.02f, 2.0f) : 0.24f;
    for (size_t i = 0; i < wheels.size(); ++i) {
        const Wheel& wheel = *wheels[i];
        bool sliding = wheel.grounded() && (wheel.locked() || std::fabs(wheel.sideSlip()) >= minSlideSpeed);
        Vec3 at = wheel.contactPoint();
        if (!sliding) {
            marking_[i] = false;
            continue;
        }
        float length = distance(at, last_[i]);
        if (!marking_[i] || length > kMaxStrip) {
            marking_[i] = true;
            last_[i] = at;
            continue;
        }
        if (length < kMinStrip) {
            continue;
        }
        // A strip from the end of the last one to here, flat on the ground.
        Vec3 along = (at - last_[i]) * (1 / length);
        Object* m = nextMark();
        m->setPositionAndRotation((at + last_[i]) * 0.5f + kUp * kLift, Quat::lookRotation(along, kUp));
        auto* r = m->getComponent<MeshRenderer>();
        r->size = {w, 0.004f, length + w * 0.5f};
        r->color = wheel.surface() ? soilColor : kRubber;
        m->setActive(true);
        last_[i] = at;
    }
}

void SkidMarks::onDestroy() {
    if (Object* pool = pool_.get()) {
        world().destroy(pool);
    }
    marks_.clear();
}

}  // namespace platform::vehicle
