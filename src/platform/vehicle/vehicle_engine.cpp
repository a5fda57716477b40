/*
 * Works out a vehicle's drive force, boost and engine sound from its speed and pedals. step does
 * it in one pass: the boost is settled first, as it decides the top speed, then the force, then
 * the revs, pitch and volume. The force for the wheels is returned, while the boost's push stays
 * in thrust_ and is read through boostThrust after the call.
 */
#include "platform/vehicle/vehicle_engine.h"

#include <algorithm>
#include <cmath>

#include "platform/core/math.h"

namespace platform::vehicle {
namespace {

float positive(float v) {
    return std::isfinite(v) ? std::max(0.0f, v) : 0.0f;
}

}  // namespace

float VehicleEngine::topSpeed() const {
    return std::max(1.0f, positive(topSpeedKmh)) / 3.6f;
}

float VehicleEngine::curveAt(float fraction) const {
    if (torqueCurve.empty()) {
        return 1;
    }
    if (torqueCurve.size() == 1) {
        return positive(torqueCurve[0]);
    }
    // With six values a fraction of 0.5 falls at 2.5, halfway between the third and fourth: 1.0
    // and 0.9 give 0.95. The index stops at the last pair, so a fraction of 1 does not read past
    // the end.
    float f = math::clamp01(fraction) * static_cast<float>(torqueCurve.size() - 1);
    size_t i = std::min(static_cast<size_t>(f), torqueCurve.size() - 2);
    float t = f - static_cast<float>(i);
    return math::lerp(positive(torqueCurve[i]), positive(torqueCurve[i + 1]), t);
}

float VehicleEngine::step(float forwardSpeed, float throttle, float reverse, bool boostHeld, bool grounded,
                          float dt) {
    float speed = math::finiteOr(forwardSpeed, 0);
    throttle = math::clamp01(math::finiteOr(throttle, 0));
    reverse = math::clamp01(math::finiteOr(reverse, 0));
    float most = positive(maxBoost);
    boost = math::clamp(math::finiteOr(boost, 0), 0, most);

    // Boost recharges only while the button is up, so holding it on an empty tank does nothing.
    boosting_ = boostHeld && boost > 0;
    // boosting_ is settled before the drain, so the step that empties the tank still boosts.
    if (boostHeld) {
        boost = std::max(0.0f, boost - positive(boostDrainPerSecond) * dt);
    } else {
        boost = std::min(most, boost + positive(boostRechargePerSecond) * dt);
    }

    float top = topSpeed() + (boosting_ ? positive(boostTopSpeedKmh) / 3.6f : 0.0f);
    float force = 0;
    thrust_ = 0;
    if (reverse > 0) {
        float reverseTop = std::max(1.0f, positive(reverseSpeedKmh)) / 3.6f;
        // The force fades over the last 15 per cent of the reverse speed: with 35 km/h it starts
        // to weaken at 29.75 and is gone at 35.
        float fade = math::clamp01((reverseTop + speed) / (0.15f * reverseTop));
        force = -positive(maxDriveForce) * positive(reverseForceFactor) * reverse *
                curveAt(-speed / reverseTop) * fade;
    } else {
        float fraction = std::max(0.0f, speed) / top;
        // The force fades out over the last few per cent, so top speed is held without a jolt.
        float fade = math::clamp01((1 - fraction) / 0.05f);
        force = positive(maxDriveForce) * curveAt(fraction) * throttle * fade;
        thrust_ = boosting_ ? positive(boostForce) * fade : 0.0f;
    }

    // Sound model: gears by road speed, revs within the gear; free revs when off the ground.
    int32_t gearCount = std::clamp(gears, 1, 10);
    float idle = std::max(100.0f, positive(idleRpm));
    float redline = std::max(idle + 100, positive(maxRpm));
    float fraction = math::clamp01(std::fabs(speed) / top);
    float inGear = std::max(throttle, reverse);  // free revs off the ground or at a standstill
    // At 75 of 150 km/h five gears give g = 2.5: third gear, half used, so 0.25 + 0.75 * 0.5 =
    // 0.625 of the rev range.
    if (grounded && fraction > 0.01f) {
        float g = fraction * static_cast<float>(gearCount);
        gear_ = std::min(gearCount, static_cast<int32_t>(g) + 1);
        inGear = std::max(0.25f + 0.75f * math::clamp01(g - static_cast<float>(gear_ - 1)), throttle * 0.3f);
    } else if (grounded) {
        gear_ = 1;
        inGear *= 0.3f;
    }
    float target = idle + (redline - idle) * inGear;
    // The revs move by at most three times the idle-to-redline range per second, so a gear change
    // is a quick slide and not a jump.
    rpm_ = math::moveTowards(rpm_ <= 0 ? idle : rpm_, target, (redline - idle) * 3 * dt);
    float revs = (rpm_ - idle) / (redline - idle);
    enginePitch_ = 0.6f + 1.4f * revs;
    engineVolume_ =
        math::clamp01(0.35f + 0.45f * std::max(throttle, reverse) + 0.2f * revs + (boosting_ ? 0.15f : 0.0f));
    return force;
}

void VehicleEngine::addBoost(float amount) {
    if (!std::isfinite(amount) || amount <= 0) {
        return;
    }
    boost = std::min(positive(maxBoost), positive(boost) + amount);
}

void VehicleEngine::Refill() {
    boost = positive(maxBoost);
}

}  // namespace platform::vehicle
