#pragma once

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace platform {
class Camera;
namespace vehicle {
class VehicleEngine;
class VehicleRoot;
}  // namespace vehicle
}  // namespace platform

namespace gameplay {

// Speed a player feels: the chase camera's view widens as the player's vehicle goes faster, and
// more while it boosts, easing back as it slows. On the camera's object, beside its follower.
class SpeedCamera final : public platform::Behaviour {
public:
    float topSpeedKmh = 160;  // the speed at which the view is widest
    float widerAtTop = 12;    // degrees added at that speed
    float widerBoosting = 6;  // degrees more while boosting
    float response = 3;       // 1/s: how fast the view follows

    // The widening for a speed and boost, before easing: 0 at rest.
    float wideningFor(float speedKmh, bool boosting) const;

    static platform::Reflect<SpeedCamera> reflect();

protected:
    void onStart() override;
    void onLateFrame() override;

private:
    platform::Ref<platform::Camera> camera_;
    platform::Ref<platform::vehicle::VehicleRoot> vehicle_;
    platform::Ref<platform::vehicle::VehicleEngine> engine_;
    float baseFieldOfView_ = 60;
    float widening_ = 0;
};

}  // namespace gameplay
