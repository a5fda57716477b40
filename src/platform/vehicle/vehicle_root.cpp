#include "platform/vehicle/vehicle_root.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/ground_surface.h"
#include "platform/vehicle/vehicle_engine.h"
#include "platform/vehicle/wheel.h"

namespace platform::vehicle {
namespace {

float finiteOr(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}
float positive(float v) {
    return std::isfinite(v) ? std::max(0.0f, v) : 0.0f;
}

// kg; a mass that is not positive and finite counts as 1, as the body itself takes it.
float massOf(const Rigidbody& body) {
    return std::isfinite(body.mass) && body.mass > 0 ? body.mass : 1.0f;
}

// The part of `v` across the plane with normal `n`.
Vec3 onPlane(Vec3 v, Vec3 n) {
    return v - n * dot(v, n);
}

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void VehicleRoot::onEnable() {
    findParts();
    physics_ = &PhysicsWorld::of(world());
    physics_->addStepListener(*this);
}

void VehicleRoot::onDisable() {
    if (auto* physics = world().findSystem<PhysicsWorld>()) {
        physics->removeStepListener(*this);
    }
    physics_ = nullptr;
}

void VehicleRoot::findParts() {
    body_ = object().getComponent<Rigidbody>();
    engine_ = object().getComponentInChildren<VehicleEngine>();
    wheels_ = object().getComponentsInChildren<Wheel>();
    for (Wheel* w : wheels_) {
        w->front_ = object().inverseTransformPoint(w->object().position()).z > 0;
    }
}

void VehicleRoot::onCollision(const Collision& collision) {
    float speed = collision.normalSpeed;
    if (!std::isfinite(speed) || !finite(collision.normal)) {
        return;
    }
    // Against a loose body the knock is the vehicle's own change of speed, its share of the shared
    // stop: a traffic cone or a crate flies off and barely slows the car, a parked truck does not.
    const Rigidbody* other = collision.other ? collision.other->attachedRigidbody() : nullptr;
    if (other && !other->isKinematic && body_) {
        speed *= massOf(*other) / (massOf(*body_) + massOf(*other));
    }
    // Knocks slower than this are the body settling or scraping along.
    constexpr float kKnockSpeed = 2.5f;
    if (speed < kKnockSpeed) {
        return;
    }
    knock_.count++;
    knock_.point = collision.point;
    knock_.normal = collision.normal;
    knock_.normalSpeed = speed;
    knock_.reported = false;
    // The solver stops the body along the normal; against walls and obstacles part of that speed
    // comes back, at the contact point, so an off-centre hit also spins the vehicle. Landings on
    // the ground are left to the springs and the body.
    constexpr float kWallNormalY = 0.6f;
    if (body_ && !body_->isKinematic && std::fabs(collision.normal.y) < kWallNormalY) {
        float mass = massOf(*body_);
        float bounce = std::isfinite(crashBounce) ? math::clamp01(crashBounce) : 0.0f;
        body_->addForceAtPosition(collision.normal * (bounce * speed * mass), collision.point,
                                  ForceMode::Impulse);
    }
    float threshold = std::isfinite(impactThreshold) ? std::max(0.1f, impactThreshold) : 8.0f;
    if (!(speed >= threshold)) {
        return;
    }
    double now = world().time().time;
    if (now - lastImpactTime_ < positive(impactCooldownSeconds)) {
        return;
    }
    lastImpactTime_ = now;
    knock_.reported = true;
    int32_t strength = math::roundToInt(speed * positive(impactStrengthPerSpeed));
    onImpact.invoke(Value(strength));
}

int VehicleRoot::groundContacts(Vec3& middle) const {
    Vec3 sum;
    int count = 0;
    for (const Wheel* w : wheels_) {
        if (w->grounded()) {
            sum += w->contactPoint();
            ++count;
        }
    }
    if (count > 0) {
        middle = sum * (1.0f / static_cast<float>(count));
    }
    return count;
}

void VehicleRoot::settleOnStand() {
    // Held by code (the garage's stand), the vehicle is not driven, but its wheels are drawn
    // standing on what lies under them rather than hanging at the end of their travel.
    Vec3 down = -object().up();
    RaycastFilter filter{body_, false};
    for (Wheel* w : wheels_) {
        float travel = w->safeTravel();
        float reach = travel + w->safeRadius();
        RaycastHit hit;
        bool onGround = physics_->raycast(w->object().position(), down, reach, hit, filter);
        w->compression_ = onGround ? std::min(reach - hit.distance, travel) : 0.0f;
    }
}

// The wheel forces of one step, summed as Rigidbody::addForceAtPosition would and handed to the
// body at once, so the mass centre is found once instead of at every wheel.
struct WheelForces {
    Vec3 com;
    Vec3 force;
    Vec3 torque;

    void at(Vec3 f, Vec3 point) {
        if (finite(f) && finite(point)) {
            force += f;
            torque += cross(point - com, f);
        }
    }
};

// What one physics step of the vehicle works from: the body's state at its start, the pedals, and
// the shares of force its wheels take; the wheels add their pushes and what they found.
struct VehicleRoot::StepFrame {
    float dt = 0;
    Vec3 up;
    Vec3 fwd;
    Vec3 com;
    Vec3 v;
    Vec3 angular;
    float mass = 0;
    // The driver's inputs and what they ask of this step.
    float steerIn = 0;
    float throttleIn = 0;
    float brakeIn = 0;
    float driveThrottle = 0;  // the throttle that drives (none while it brakes a backward roll)
    float reverse = 0;
    float braking = 0;
    float drive = 0;  // the engine's force at the driven wheels together
    // The shares.
    int wheelCount = 0;
    int driven = 0;
    float massShare = 0;
    float brakePerWheel = 0;
    float handbrakePerWheel = 0;
    float coast = 0;
    float grip = 0;
    float roll = 0;
    // What the wheels found.
    WheelForces pushes;
    int grounded = 0;
    float skid = 0;
};

void VehicleRoot::beforePhysicsStep(float dt) {
    // Parts may have been destroyed or disabled since they were found.
    if (!body_ || body_->destroyed() || !body_->isActiveAndEnabled()) {
        findParts();
    }
    if (engine_ && engine_->destroyed()) {
        findParts();
    }
    std::erase_if(wheels_, [](Wheel* w) { return w->destroyed(); });
    if (body_ && body_->isKinematic && physics_) {
        settleOnStand();
        return;
    }
    if (!body_ || !body_->simulated() || dt <= 0 || !physics_) {
        return;
    }
    StepFrame s;
    startStep(s, dt);
    for (Wheel* w : wheels_) {
        stepWheel(*w, s);
    }
    Rigidbody& rb = *body_;
    rb.addForce(s.pushes.force);
    rb.addTorque(s.pushes.torque);
    grounded_ = s.grounded;
    skidVolume_ = s.grounded > 0 ? s.skid : 0.0f;
    pushBody(s);
}

void VehicleRoot::startStep(StepFrame& s, float dt) {
    Rigidbody& rb = *body_;
    Object& self = object();
    s.dt = dt;
    s.up = self.up();
    s.fwd = self.forward();
    s.com = rb.worldCenterOfMass();
    s.mass = massOf(rb);
    s.v = rb.velocity;
    s.angular = rb.angularVelocity;
    s.pushes = WheelForces{s.com, {}, {}};
    forwardSpeed_ = dot(s.v, s.fwd);
    speed_ = s.v.length();

    s.steerIn = math::clamp(finiteOr(steer, 0), -1, 1);
    s.throttleIn = math::clamp01(finiteOr(throttle, 0));
    s.brakeIn = math::clamp01(finiteOr(brake, 0));
    float topSpeed = engine_ ? engine_->topSpeed() : 40.0f;
    float speedFraction = math::clamp01(std::fabs(forwardSpeed_) / topSpeed);
    float maxAngle = math::lerp(positive(maxSteerAngle), positive(highSpeedSteerAngle), speedFraction);
    steerAngle_ = math::moveTowards(steerAngle_, s.steerIn * maxAngle, positive(steerSpeed) * dt);

    // Pedals: the brake pedal reverses once the vehicle has stopped, the throttle brakes while
    // still rolling backwards.
    s.driveThrottle = s.throttleIn;
    if (s.throttleIn > 0 && forwardSpeed_ < -1) {
        s.braking = s.throttleIn;
        s.driveThrottle = 0;
    }
    if (s.brakeIn > 0) {
        if (forwardSpeed_ > 1) {
            s.braking = std::max(s.braking, s.brakeIn);
        } else if (s.throttleIn == 0) {
            s.reverse = s.brakeIn;
        }
    }
    int before = grounded_;
    s.drive =
        engine_ ? engine_->step(forwardSpeed_, s.driveThrottle, s.reverse, boostHeld, before > 0, dt) : 0.0f;

    s.wheelCount = static_cast<int>(wheels_.size());
    int handbraked = 0;
    for (Wheel* w : wheels_) {
        s.driven += w->driven ? 1 : 0;
        handbraked += w->handbrake ? 1 : 0;
    }
    s.massShare = s.wheelCount > 0 ? s.mass / static_cast<float>(s.wheelCount) : s.mass;
    s.brakePerWheel =
        engine_ && s.wheelCount > 0 ? positive(engine_->brakeForce) / static_cast<float>(s.wheelCount) : 0.0f;
    s.handbrakePerWheel =
        engine_ && handbraked > 0 ? positive(engine_->handbrakeForce) / static_cast<float>(handbraked) : 0.0f;
    s.coast = engine_ && s.throttleIn == 0 && s.brakeIn == 0 ? positive(engine_->engineBrakeForce) : 0.0f;
    s.grip = math::clamp01(finiteOr(lateralGrip, 0.8f));
    s.roll = math::clamp01(finiteOr(rollInfluence, 0.25f));
}

void VehicleRoot::stepWheel(Wheel& wheel, StepFrame& s) {
    Wheel* w = &wheel;
    const float dt = s.dt;
    const Vec3 up = s.up;
    const Vec3 com = s.com;
    const float massShare = s.massShare;
    const float roll = s.roll;
    float radius = w->safeRadius();
    float travel = w->safeTravel();
    float reach = travel + radius;
    Vec3 mount = w->object().position();
    w->steerAngle_ = w->steered ? steerAngle_ : 0.0f;
    RaycastHit hit;
    if (!physics_->raycast(mount, -up, reach, hit, RaycastFilter{body_, false})) {
        w->grounded_ = false;
        w->compression_ = 0;
        w->load_ = 0;
        w->sideSlip_ = 0;
        w->ground_.reset();
        // A driven wheel in the air spins up with the throttle; the others slow down.
        float spin = w->driven ? s.driveThrottle * 1500 : 0;
        w->spinAngle_ = std::fmod(w->spinAngle_ + spin * dt, 360.0f);
        return;
    }
    ++s.grounded;
    w->grounded_ = true;
    if (w->ground_.get() != hit.collider) {
        w->ground_ = hit.collider;  // copying a handle costs atomic counts; the ground rarely changes
        w->surface_ = hit.collider->object().getComponentInParent<GroundSurface>();
    }
    const GroundSurface* surface = w->surface_.get();
    w->contactPoint_ = hit.point;
    float compression = std::min(reach - hit.distance, travel);
    Vec3 pointVelocity = s.v + cross(s.angular, hit.point - com);
    float compressionSpeed = -dot(pointVelocity, up);
    float spring =
        positive(w->suspensionStiffness) * compression + positive(w->suspensionDamping) * compressionSpeed;
    float load = std::clamp(spring, 0.0f, s.mass * 9.81f * 6);
    // Past the end of its travel the wheel hits the bump stop, which takes the blow without
    // springing back (a bouncing stop would throw the vehicle after every hard landing).
    float bottomOut = reach - hit.distance - travel;
    if (bottomOut > 0) {
        load += massShare * std::max(0.0f, compressionSpeed) / dt +
                positive(w->suspensionStiffness) * 4 * bottomOut;
    }
    w->compression_ = compression;
    w->load_ = load;
    s.pushes.at(up * load, hit.point);

    Vec3 n = hit.normal;
    Quat steerRot = Quat::angleAxis(w->steerAngle_, up);
    Vec3 wheelFwd = onPlane(steerRot * s.fwd, n).normalized();
    Vec3 wheelSide = cross(n, wheelFwd).normalized();
    float vLong = dot(pointVelocity, wheelFwd);
    float vLat = dot(pointVelocity, wheelSide);
    w->sideSlip_ = vLat;
    w->spinAngle_ = std::fmod(w->spinAngle_ + vLong / radius * dt * kRadToDeg, 360.0f);

    // What it takes to stop a wheel's share of the vehicle sliding within this step.
    float stopLong = std::fabs(vLong) * massShare / dt;
    float stopLat = std::fabs(vLat) * massShare / dt;
    float longForce = w->driven && s.driven > 0 ? s.drive / static_cast<float>(s.driven) : 0.0f;
    float resist = s.braking * s.brakePerWheel +
                   positive(rollingResistance) / static_cast<float>(std::max(1, s.wheelCount)) +
                   s.coast / static_cast<float>(std::max(1, s.wheelCount));
    float limit = positive(w->friction) * load;
    if (surface) {
        limit *= math::clamp01(finiteOr(surface->grip, 1));
        resist += positive(surface->rollingDrag) * load;
    }
    float slideLimit = limit * math::clamp01(finiteOr(handbrakeGrip, 0.8f));
    bool handbraking = handbrakeHeld && w->handbrake;
    w->locked_ = handbraking && s.handbrakePerWheel >= slideLimit;
    if (handbraking && !w->locked_) {
        resist += s.handbrakePerWheel;
    }
    if (w->locked_) {
        // A locked tyre slides: it pushes against the way its contact moves, with its sliding
        // grip, however it points.
        float slide = std::sqrt(vLong * vLong + vLat * vLat);
        float push = std::min(slideLimit, slide * massShare / dt);
        if (slide > 0) {
            Vec3 at = hit.point + up * (dot(com - hit.point, up) * (1 - roll));
            s.pushes.at((wheelFwd * vLong + wheelSide * vLat) * (-push / slide), at);
            s.skid = std::max(s.skid, math::clamp01((slide - 1.0f) / 5));
        }
        return;
    }
    longForce -= std::copysign(std::min(resist, stopLong), vLong);
    float latForce = -std::copysign(stopLat * s.grip, vLat);

    // The tyre gives no more than its grip times its load, in any direction.
    float total = std::sqrt(longForce * longForce + latForce * latForce);
    if (total > limit && total > 0) {
        float k = limit / total;
        longForce *= k;
        latForce *= k;
        s.skid = std::max(s.skid, math::clamp01((std::fabs(vLat) - 1.5f) / 6));
    }
    // Side forces act higher up, as an anti-roll bar would have them.
    Vec3 at = hit.point + up * (dot(com - hit.point, up) * (1 - roll));
    s.pushes.at(wheelFwd * longForce + wheelSide * latForce, at);
}

void VehicleRoot::pushBody(const StepFrame& s) {
    Rigidbody& rb = *body_;
    if (engine_ && engine_->boostThrust() > 0) {
        rb.addForce(s.fwd * engine_->boostThrust());
    }
    rb.addForce(s.v * (-positive(airDrag) * speed_));
    if (s.grounded > 0) {
        rb.addForce(s.up * (-positive(downforce) * speed_ * speed_));
    } else {
        // In the air steering turns the vehicle; with the handbrake held the pedals pitch it and the
        // steering rolls it, for flips. Plain throttle does nothing, as players hold it over jumps.
        float rate = positive(airControl) * kDegToRad;
        Vec3 accel = s.up * (s.steerIn * rate);
        if (handbrakeHeld) {
            accel = object().right() * ((s.throttleIn - s.brakeIn) * rate) + s.fwd * (-s.steerIn * rate);
        }
        rb.addTorque(accel, ForceMode::Acceleration);
    }
}

}  // namespace platform::vehicle
