#pragma once

#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/event.h"
#include "platform/core/reflect.h"

namespace platform::vehicle {

class VehicleRoot;

// One scored stunt, for the HUD.
struct StuntRecord {
    std::string name;  // "Airtime", "Front Flip", "Back Flip", "Barrel Roll", "Spin", "Wheelie", "Drift"
    float points = 0;  // points it added, combo included
    float combo = 1;   // the combo multiplier it was scored with

    static auto reflect() {
        return platform::Reflect<StuntRecord>("StuntRecord")
            .field("name", &StuntRecord::name)
            .field("points", &StuntRecord::points)
            .field("combo", &StuntRecord::combo);
    }
};

// Watches the vehicle beside it and adds up stunt points in `score`, which only ever grows.
// In the air it counts airtime, front and back flips, barrel rolls and flat spins; they score only
// when the vehicle lands back on its wheels, and are lost when it comes down on its roof or side.
// On the ground it scores wheelies and drifts when they end. Stunts chained without a roof
// landing, each within `comboWindowSeconds` of the last, raise the combo multiplier.
class StuntDetector final : public Behaviour {
public:
    float score = 0;                        // points, only grows
    float airtimePointsPerSecond = 100;     // points per second in the air
    float minAirtimeSeconds = 0.6f;         // s: shorter hops score no airtime
    float flipPoints = 500;                 // per full front or back flip
    float barrelRollPoints = 400;           // per full roll about the vehicle's length
    float spinPoints = 250;                 // per full turn about the vertical in the air
    float rotationTolerance = 50;           // deg short of a full turn that still counts
    float wheeliePointsPerSecond = 60;      // points per second on the rear wheels
    float minWheelieSeconds = 1;            // s: shorter wheelies score nothing
    float driftPointsPerSecond = 50;        // points per second sliding
    float minDriftSeconds = 1;              // s: shorter slides score nothing
    float minDriftAngle = 20;               // deg between heading and travel for a drift
    float minDriftSpeedKmh = 30;            // km/h
    float comboStep = 0.5f;                 // multiplier added per stunt in a chain
    float maxComboMultiplier = 4;           // the most a chain multiplies by
    float comboWindowSeconds = 3;           // s on the ground after a stunt that keep the chain
    float cleanLandingUp = 0.6f;            // cos of the greatest tilt of a clean landing
    int32_t recentStuntCount = 6;           // how many recent stunts are kept
    Event onStunt;                          // called with the stunt's name when one scores
    std::vector<StuntRecord> recentStunts;  // newest last

    // The multiplier the next stunt would score with.
    float comboMultiplier() const;
    bool airborne() const { return airborne_; }
    float airTime() const { return airTime_; }  // s of the current flight

    // Adds a stunt's points through the combo; refuses points that are not positive and finite.
    void award(const std::string& name, float basePoints);

    static auto reflect() {
        return platform::Reflect<StuntDetector>("StuntDetector")
            .field("score", &StuntDetector::score)
            .field("airtimePointsPerSecond", &StuntDetector::airtimePointsPerSecond)
            .field("minAirtimeSeconds", &StuntDetector::minAirtimeSeconds)
            .field("flipPoints", &StuntDetector::flipPoints)
            .field("barrelRollPoints", &StuntDetector::barrelRollPoints)
            .field("spinPoints", &StuntDetector::spinPoints)
            .field("rotationTolerance", &StuntDetector::rotationTolerance)
            .field("wheeliePointsPerSecond", &StuntDetector::wheeliePointsPerSecond)
            .field("minWheelieSeconds", &StuntDetector::minWheelieSeconds)
            .field("driftPointsPerSecond", &StuntDetector::driftPointsPerSecond)
            .field("minDriftSeconds", &StuntDetector::minDriftSeconds)
            .field("minDriftAngle", &StuntDetector::minDriftAngle)
            .field("minDriftSpeedKmh", &StuntDetector::minDriftSpeedKmh)
            .field("comboStep", &StuntDetector::comboStep)
            .field("maxComboMultiplier", &StuntDetector::maxComboMultiplier)
            .field("comboWindowSeconds", &StuntDetector::comboWindowSeconds)
            .field("cleanLandingUp", &StuntDetector::cleanLandingUp)
            .field("recentStuntCount", &StuntDetector::recentStuntCount)
            .field("onStunt", &StuntDetector::onStunt)
            .field("recentStunts", &StuntDetector::recentStunts);
    }

protected:
    // Room for the recent stunts up front, so that scoring one never allocates in a frame.
    void onCreate() override;
    // Each fixed step, from the state the last physics step left.
    void onFixedStep() override;

private:
    void land();
    void crash();
    void groundStunts(VehicleRoot& root, float dt);
    int fullTurns(float degrees) const;

    bool airborne_ = false;
    float airTime_ = 0;
    float pitch_ = 0;  // deg turned about the vehicle's right axis in this flight (+: nose down)
    float roll_ = 0;   // deg about its length
    float yaw_ = 0;    // deg about its up axis
    int chain_ = 0;    // stunts in the running combo
    float sinceStunt_ = 0;
    float wheelie_ = 0;
    float drift_ = 0;
    float driftGrace_ = 0;
};

}  // namespace platform::vehicle
