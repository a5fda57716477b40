/*
 * Sums fixed-step time in tipped_ while the vehicle is both tilted and slow, and at the delay
 * calls FlipNow, which clears the sum so that the wait starts over.
 */
#include "platform/vehicle/flip_back.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody.h"

namespace platform::vehicle {

void FlipBack::onFixedStep() {
    auto* rb = object().getComponent<Rigidbody>();
    float speed = rb ? rb->velocity.length() : 0.0f;
    float limit = std::isfinite(maxSpeed) ? std::max(0.0f, maxSpeed) : 1.5f;
    float tipped = std::isfinite(tippedUp) ? tippedUp : 0.5f;
    // The y of the up axis is the cosine of the tilt, so 0.5 means tilted beyond 60 degrees. One
    // step that fails either test restarts the count.
    if (object().up().y < tipped && speed < limit) {
        tipped_ += world().time().deltaTime;
    } else {
        tipped_ = 0;
    }
    float delay = std::isfinite(delaySeconds) ? std::max(0.0f, delaySeconds) : 3.0f;
    if (tipped_ >= delay) {
        FlipNow();
    }
}

void FlipBack::FlipNow() {
    tipped_ = 0;
    Object& o = object();
    // The heading is kept: taken from the forward axis, or from the up axis when the nose points
    // straight up or down.
    Vec3 f = o.forward();
    Vec3 flat{f.x, 0, f.z};
    if (flat.lengthSquared() < 0.01f) {
        Vec3 u = o.up();
        // With the nose up the up axis points backwards, so it is negated to give the heading;
        // with the nose down it already points ahead.
        flat = Vec3{u.x, 0, u.z} * (f.y > 0 ? -1.0f : 1.0f);
    }
    float yaw = flat.lengthSquared() > 1e-6f ? std::atan2(flat.x, flat.z) * kRadToDeg : 0.0f;
    float lift = std::isfinite(liftHeight) ? std::clamp(liftHeight, 0.0f, 20.0f) : 1.2f;
    o.setPositionAndRotation(o.position() + Vec3{0, lift, 0}, Quat::angleAxis(yaw, kUp));
    if (auto* rb = o.getComponent<Rigidbody>()) {
        rb->velocity = {};
        rb->angularVelocity = {};
    }
}

}  // namespace platform::vehicle
