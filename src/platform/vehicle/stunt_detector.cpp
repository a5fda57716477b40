/*
 * Scores stunts with a two-state machine stepped in onFixedStep: in flight it sums airtime and
 * turn angles, on the ground groundStunts times wheelies and drifts. A flight ends in land, which
 * pays out what was summed, or in crash, which drops it and breaks the chain. Points go through
 * award, which applies the combo, lengthens the chain, records the stunt, feeds the engine's boost
 * and then raises onStunt.
 */
#include "platform/vehicle/stunt_detector.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_engine.h"
#include "platform/vehicle/vehicle_root.h"
#include "platform/vehicle/wheel.h"

namespace platform::vehicle {
namespace {

// Negative, NaN and infinite settings count as 0, so a bad points value pays nothing and a bad
// minimum sets no limit.
float positive(float v) {
    return std::isfinite(v) ? std::max(0.0f, v) : 0.0f;
}

}  // namespace

float StuntDetector::comboMultiplier() const {
    // With a step of 0.5 and a maximum of 4, chains of 0, 1 and 6 stunts give 1, 1.5 and 4. The
    // cap is never below 1.
    float most = std::max(1.0f, positive(maxComboMultiplier));
    return std::min(most, 1 + positive(comboStep) * static_cast<float>(chain_));
}

void StuntDetector::onCreate() {
    // One more than is kept, because award appends before it trims.
    recentStunts.reserve(static_cast<size_t>(std::clamp(recentStuntCount, 1, 100)) + 1);
}

void StuntDetector::award(const std::string& name, float basePoints) {
    if (!std::isfinite(basePoints) || basePoints <= 0) {
        return;
    }
    // Read before chain_ grows, so the first stunt of a chain scores at 1.
    float combo = comboMultiplier();
    float points = basePoints * combo;
    if (!std::isfinite(points)) {
        return;
    }
    score = std::isfinite(score) ? score + points : points;
    chain_ = std::min(chain_ + 1, 1000);
    sinceStunt_ = 0;
    recentStunts.push_back({name, points, combo});
    size_t keep = static_cast<size_t>(std::clamp(recentStuntCount, 1, 100));
    if (recentStunts.size() > keep) {
        recentStunts.erase(recentStunts.begin(), recentStunts.end() - static_cast<long>(keep));
    }
    if (auto* engine = object().getComponentInChildren<VehicleEngine>()) {
        engine->addBoost(points * positive(engine->boostPerStuntPoint));
    }
    onStunt.invoke(Value(name));
}

int StuntDetector::fullTurns(float degrees) const {
    // With a tolerance of 50, 310 degrees make one turn, 300 none and 670 two. The 179 limit keeps
    // half a turn from counting.
    float tolerance = std::clamp(positive(rotationTolerance), 0.0f, 179.0f);
    return static_cast<int>((std::fabs(degrees) + tolerance) / 360.0f);
}

// Each award lengthens the chain, so the order matters: with the defaults and no chain, a 1 s
// flight with one front flip pays 100 for airtime, then 500 x 1.5 = 750.
void StuntDetector::land() {
    airborne_ = false;
    if (airTime_ >= positive(minAirtimeSeconds)) {
        award("Airtime", airTime_ * positive(airtimePointsPerSecond));
    }
    for (int i = 0, n = fullTurns(pitch_); i < n; ++i) {
        award(pitch_ > 0 ? "Front Flip" : "Back Flip", positive(flipPoints));
    }
    for (int i = 0, n = fullTurns(roll_); i < n; ++i) {
        award("Barrel Roll", positive(barrelRollPoints));
    }
    for (int i = 0, n = fullTurns(yaw_); i < n; ++i) {
        award("Spin", positive(spinPoints));
    }
}

void StuntDetector::crash() {
    airborne_ = false;
    chain_ = 0;
    wheelie_ = 0;
    drift_ = 0;
}

void StuntDetector::onFixedStep() {
    auto* root = object().getComponent<VehicleRoot>();
    Rigidbody* rb = root ? root->body() : nullptr;
    if (!root || !rb || !rb->simulated()) {
        return;
    }
    float dt = world().time().deltaTime;
    auto* physics = world().findSystem<PhysicsWorld>();
    bool touching = physics && physics->solidContactCount(*rb) > 0;
    int wheels = root->groundedWheels();
    float upright = object().up().y;
    float clean = math::clamp(std::isfinite(cleanLandingUp) ? cleanLandingUp : 0.6f, -1.0f, 1.0f);

    if (airborne_) {
        if (touching && upright < clean) {
            crash();
            return;
        }
        // One wheel touching down does not end the flight unless the vehicle has only one; a
        // vehicle without wheels never lands this way.
        if (wheels >= std::min(2, root->wheelCount()) && wheels > 0 && upright >= clean) {
            land();
            return;
        }
        airTime_ += dt;
        // Turn rates about the vehicle's own axes add up to the flight's flips, rolls and spins.
        Vec3 local = object().inverseTransformDirection(rb->angularVelocity) * (dt * kRadToDeg);
        // The sums are signed, so rocking to and fro cancels out instead of adding up to a flip.
        pitch_ += local.x;
        yaw_ += local.y;
        roll_ += local.z;
        return;
    }

    if (wheels == 0 && !touching) {
        // groundStunts does not run in flight, so a wheelie that leads into a jump is paid here,
        // ahead of the flight's stunts.
        if (wheelie_ >= positive(minWheelieSeconds)) {
            award("Wheelie", wheelie_ * positive(wheeliePointsPerSecond));
        }
        wheelie_ = drift_ = driftGrace_ = 0;
        airborne_ = true;
        airTime_ = pitch_ = roll_ = yaw_ = 0;
        return;
    }
    if (touching && upright < clean) {
        // Down on the roof or side: the chain is broken.
        crash();
        return;
    }
    groundStunts(*root, dt);
    sinceStunt_ += dt;
    // The window runs only on the ground, and a wheelie or drift in progress holds the chain open
    // past it.
    if (sinceStunt_ > positive(comboWindowSeconds) && wheelie_ == 0 && drift_ == 0) {
        chain_ = 0;
    }
}

void StuntDetector::groundStunts(VehicleRoot& root, float dt) {
    int front = 0;
    int frontDown = 0;
    int rearDown = 0;
    for (Wheel* w : root.wheels()) {
        if (w->front()) {
            ++front;
            frontDown += w->grounded() ? 1 : 0;
        } else {
            rearDown += w->grounded() ? 1 : 0;
        }
    }
    if (front > 0 && frontDown == 0 && rearDown > 0 && root.forwardSpeed() > 2) {
        wheelie_ += dt;
    } else if (wheelie_ > 0) {
        if (wheelie_ >= positive(minWheelieSeconds)) {
            award("Wheelie", wheelie_ * positive(wheeliePointsPerSecond));
        }
        wheelie_ = 0;
    }

    Rigidbody* rb = root.body();
    Vec3 up = object().up();
    Vec3 v = rb->velocity - up * dot(rb->velocity, up);
    float speed = v.length();
    bool sliding = false;
    if (root.groundedWheels() >= 3 && speed * 3.6f >= positive(minDriftSpeedKmh)) {
        float cosAngle = dot(v / speed, object().forward());
        // Rounding can push the cosine just past 1, where acos would give NaN.
        float angle = std::acos(math::clamp(cosAngle, -1.0f, 1.0f)) * kRadToDeg;
        // The upper limit keeps plain reversing, at about 180 degrees, from counting as a drift.
        sliding = angle >= positive(minDriftAngle) && angle <= 100;
    }
    if (sliding) {
        drift_ += dt;
        driftGrace_ = 0;
    } else if (drift_ > 0) {
        // A drift survives a short straightening, as players flick between slides.
        driftGrace_ += dt;
        // Grace time is not added to the drift: slides of 0.6 s and 0.5 s with 0.2 s straight
        // between them make one drift of 1.1 s.
        if (driftGrace_ > 0.3f) {
            if (drift_ >= positive(minDriftSeconds)) {
                award("Drift", drift_ * positive(driftPointsPerSecond));
            }
            drift_ = driftGrace_ = 0;
        }
    }
}

}  // namespace platform::vehicle
