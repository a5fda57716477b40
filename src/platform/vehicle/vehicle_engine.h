#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/reflect.h"

namespace platform::vehicle {

// The engine, brakes and boost of a vehicle; the vehicle root asks it for the drive force of each
// step. Boost, while held and not empty, adds force and top speed and drains; it recharges over
// time when not in use, and on landed stunts.
class VehicleEngine final : public Behaviour {
public:
    float maxDriveForce = 9000;  // N at the driven wheels at the peak of the torque curve
    // Factors of maxDriveForce from standstill to top speed, evenly spaced (at least one value).
    std::vector<float> torqueCurve{0.8f, 1.0f, 1.0f, 0.9f, 0.75f, 0.55f};
    float topSpeedKmh = 150;           // km/h on the level without boost
    float reverseSpeedKmh = 35;        // km/h backwards
    float reverseForceFactor = 0.6f;   // share of the drive force when reversing
    float brakeForce = 16000;          // N over all wheels at full brake
    float handbrakeForce = 7000;       // N over the handbrake wheels
    float engineBrakeForce = 700;      // N slowing the vehicle when neither pedal is pressed
    float boost = 100;                 // current boost, 0..maxBoost
    float maxBoost = 100;              // boost when full
    float boostForce = 7000;           // N pushing the vehicle along while boosting
    float boostTopSpeedKmh = 40;       // km/h added to the top speed while boosting
    float boostDrainPerSecond = 30;    // boost used per second held
    float boostRechargePerSecond = 4;  // boost regained per second when not boosting
    float boostPerStuntPoint = 0.02f;  // boost regained per stunt point scored
    float idleRpm = 900;               // rpm at rest
    float maxRpm = 6500;               // rpm at the top of each gear
    int32_t gears = 5;                 // forward gears, shifted by speed

    // Sound model, updated every physics step: the audio side reads these.
    float rpm() const { return rpm_; }
    int32_t gear() const { return gear_; }
    float enginePitch() const { return enginePitch_; }    // playback rate, about 0.6..2
    float engineVolume() const { return engineVolume_; }  // 0..1
    bool boosting() const { return boosting_; }

    // The forward drive force (N, negative when reversing) for this step at `forwardSpeed` m/s with
    // pedals 0..1; drains or recharges the boost over `dt` seconds.
    float step(float forwardSpeed, float throttle, float reverse, bool boostHeld, bool grounded, float dt);
    // The boost's push (N) along the heading in this step; it needs no grip, so it works in the air.
    float boostThrust() const { return thrust_; }
    // Adds boost (landed stunts), up to the maximum.
    void addBoost(float amount);
    float topSpeed() const;  // m/s, without boost

    // Operations for bindings and tests.
    void Refill();

    static auto reflect() {
        return platform::Reflect<VehicleEngine>("VehicleEngine")
            .field("maxDriveForce", &VehicleEngine::maxDriveForce)
            .field("torqueCurve", &VehicleEngine::torqueCurve)
            .field("topSpeedKmh", &VehicleEngine::topSpeedKmh)
            .field("reverseSpeedKmh", &VehicleEngine::reverseSpeedKmh)
            .field("reverseForceFactor", &VehicleEngine::reverseForceFactor)
            .field("brakeForce", &VehicleEngine::brakeForce)
            .field("handbrakeForce", &VehicleEngine::handbrakeForce)
            .field("engineBrakeForce", &VehicleEngine::engineBrakeForce)
            .field("boost", &VehicleEngine::boost)
            .field("maxBoost", &VehicleEngine::maxBoost)
            .field("boostForce", &VehicleEngine::boostForce)
            .field("boostTopSpeedKmh", &VehicleEngine::boostTopSpeedKmh)
            .field("boostDrainPerSecond", &VehicleEngine::boostDrainPerSecond)
            .field("boostRechargePerSecond", &VehicleEngine::boostRechargePerSecond)
            .field("boostPerStuntPoint", &VehicleEngine::boostPerStuntPoint)
            .field("idleRpm", &VehicleEngine::idleRpm)
            .field("maxRpm", &VehicleEngine::maxRpm)
            .field("gears", &VehicleEngine::gears)
            .method("Refill", &VehicleEngine::Refill);
    }

private:
    float curveAt(float fraction) const;

    float rpm_ = 0;
    int32_t gear_ = 1;
    float enginePitch_ = 0.6f;
    float engineVolume_ = 0.3f;
    bool boosting_ = false;
    float thrust_ = 0;
};

}  // namespace platform::vehicle
