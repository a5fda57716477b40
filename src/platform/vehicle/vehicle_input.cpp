/*
 * Merges touch, tilt, keyboard and gamepad into one set of controls for the vehicle. Each fixed
 * step starts from neutral, takes the touch controls or the tilt, lets the keys and the pad add to
 * them, and overwrites all five inputs of VehicleRoot, so a released control lets go by itself.
 * The larger deflection wins the steering and the larger value each pedal, while a button counts
 * when held on any enabled device. Only keySteer_ carries over between steps.
 */
#include "platform/vehicle/vehicle_input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/vehicle/mobile_input.h"
#include "platform/vehicle/vehicle_root.h"

namespace platform::vehicle {
namespace {

float finiteOr(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

// The input with the larger say: a key or pad beats a centred on-screen wheel, and the other way.
float stronger(float a, float b) {
    return std::fabs(b) > std::fabs(a) ? b : a;
}

}  // namespace

void VehicleInput::onStart() {
    if (!mobileInput) {
        mobileInput = world().findFirst<MobileInput>();
    }
}

float sidewaysTilt(Vec3 reading, Vec3 level) {
    // The level reading's roll is its direction in the device's x-z plane. One without an x-z part
    // (gravity along the screen's y) has no roll to take: the device face up counts as level.
    float lx = finiteOr(level.x, 0);
    float lz = finiteOr(level.z, -1);
    float length = std::sqrt(lx * lx + lz * lz);
    if (!(length > 1e-3f)) {
        lx = 0;
        lz = -1;
        length = 1;
    }
    lx /= length;
    lz /= length;
    // The level's own roll cancels out: with a level of (0.6, 0, -0.8) the same reading gives 0.6
    // * 0.8 - 0.8 * 0.6 = 0, straight ahead.
    return finiteOr(reading.x * -lz + reading.z * lx, 0);
}

float VehicleInput::tiltSteer() const {
    float sensitivity = std::clamp(finiteOr(tiltSensitivity, 1), 0.25f, 4.0f);
    // The sensitivity comes before the dead zone, so a value of 2 also halves the tilt that the
    // dead zone swallows.
    float x = sidewaysTilt(world().input().acceleration(), tiltLevel) * sensitivity;
    float dead = std::clamp(finiteOr(tiltDeadZone, 0.05f), 0.0f, 0.9f);
    float full = std::max(dead + 0.01f, finiteOr(tiltForFullLock, 0.45f));
    // Counting from the edge of the dead zone lets the steering start from 0: a tilt of 0.25 g
    // with the defaults gives 0.2 / 0.4 = 0.5.
    float past = std::max(0.0f, std::fabs(x) - dead);
    return std::copysign(math::clamp01(past / (full - dead)), x);
}

void VehicleInput::onFixedStep() {
    auto* root = object().getComponent<VehicleRoot>();
    if (!root) {
        return;
    }
    float dt = world().time().deltaTime;
    const Input& in = world().input();
    MobileInput* mobile = mobileInput.get();

    float steerValue = 0;
    float throttleValue = 0;
    float brakeValue = 0;
    bool handbrake = false;
    bool boostValue = false;
    // Tilt replaces only the on-screen wheel; the touch pedals and buttons still count below.
    if (useAccelerometer) {
        steerValue = tiltSteer();
    } else if (mobile) {
        steerValue = mobile->steerValue();
    }
    if (mobile) {
        throttleValue = mobile->throttleHeld ? 1.0f : 0.0f;
        brakeValue = mobile->brakeHeld ? 1.0f : 0.0f;
        handbrake = mobile->handbrakeHeld;
        boostValue = mobile->boostHeld;
    }
    if (keyboard) {
        float target = ((in.held(Key::Right) || in.held(Key::D)) ? 1.0f : 0.0f) -
                       ((in.held(Key::Left) || in.held(Key::A)) ? 1.0f : 0.0f);
        // At the default 4 a key takes 0.25 s from centre to full lock, and as long to come back.
        keySteer_ = math::moveTowards(keySteer_, target, std::max(0.1f, finiteOr(keySteerSpeed, 4)) * dt);
        steerValue = stronger(steerValue, keySteer_);
        if (in.held(Key::Up) || in.held(Key::W)) {
            throttleValue = 1;
        }
        if (in.held(Key::Down) || in.held(Key::S)) {
            brakeValue = 1;
        }
        handbrake = handbrake || in.held(Key::Space);
        boostValue = boostValue || in.held(Key::LeftShift);
    }
    if (gamepad) {
        steerValue = stronger(steerValue, math::clamp(finiteOr(in.padSteer, 0), -1, 1));
        throttleValue = std::max(throttleValue, math::clamp01(finiteOr(in.padThrottle, 0)));
        brakeValue = std::max(brakeValue, math::clamp01(finiteOr(in.padBrake, 0)));
        handbrake = handbrake || in.padHandbrake;
        boostValue = boostValue || in.padBoost;
    }
    root->steer = math::clamp(steerValue, -1, 1);
    root->throttle = throttleValue;
    root->brake = brakeValue;
    root->handbrakeHeld = handbrake;
    root->boostHeld = boostValue;
}

void VehicleInput::onDisable() {
    keySteer_ = 0;
    // VehicleRoot keeps the last values it was given, so without this a held throttle would go on
    // driving the vehicle.
    if (auto* root = object().getComponent<VehicleRoot>()) {
        root->steer = root->throttle = root->brake = 0;
        root->handbrakeHeld = root->boostHeld = false;
    }
}

}  // namespace platform::vehicle
