/*
 * Widens the camera's view with the vehicle's speed and boost. onStart keeps the camera's field of
 * view as the base and looks up the vehicle's parts. onLateFrame eases a separate widening and
 * writes base plus widening, so the effect never piles up on itself.
 */
#include "gameplay/speed_camera.h"

#include <algorithm>
#include <cmath>

#include "gameplay/game_manager.h"
#include "platform/render/camera.h"
#include "platform/vehicle/vehicle_engine.h"
#include "platform/vehicle/vehicle_root.h"

namespace gameplay {

float SpeedCamera::wideningFor(float speedKmh, bool boosting) const {
    const float top = topSpeedKmh > 1 ? topSpeedKmh : 1;
    // With the default settings 80 km/h gives 0.5 × 12 = 6 degrees, or 12 while boosting.
    // Reversing widens like driving forwards, and a speed that is not finite counts as rest.
    const float fraction = std::isfinite(speedKmh) ? std::clamp(std::fabs(speedKmh) / top, 0.0f, 1.0f) : 0.0f;
    return fraction * std::max(widerAtTop, 0.0f) + (boosting ? std::max(widerBoosting, 0.0f) : 0.0f);
}

void SpeedCamera::onStart() {
    camera_ = getComponent<platform::Camera>();
    if (camera_) {
        baseFieldOfView_ = camera_->fieldOfView;
    }
    if (platform::Object* vehicle = GameManager::Instance()->vehicle.get()) {
        vehicle_ = vehicle->getComponent<platform::vehicle::VehicleRoot>();
        engine_ = vehicle->getComponentInChildren<platform::vehicle::VehicleEngine>();
    }
}

void SpeedCamera::onLateFrame() {
    if (!camera_ || !vehicle_) {
        return;
    }
    const float wanted = wideningFor(vehicle_->speedKmh(), engine_ && engine_->boosting());
    const float dt = world().time().deltaTime;
    // The share is capped at 1 so that a long frame lands on the wanted value instead of
    // overshooting: at response 3, 0.02 s closes 6% of the gap and 0.5 s all of it.
    widening_ += (wanted - widening_) * std::clamp(response * dt, 0.0f, 1.0f);
    camera_->fieldOfView = baseFieldOfView_ + widening_;
}

platform::Reflect<SpeedCamera> SpeedCamera::reflect() {
    return platform::Reflect<SpeedCamera>("SpeedCamera")
        .field("topSpeedKmh", &SpeedCamera::topSpeedKmh)
        .field("widerAtTop", &SpeedCamera::widerAtTop)
        .field("widerBoosting", &SpeedCamera::widerBoosting)
        .field("response", &SpeedCamera::response);
}

}  // namespace gameplay
