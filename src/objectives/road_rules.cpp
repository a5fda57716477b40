/*
 * Runs a parking spot, from the car driving in to the level being completed. Parking and
 * ParkingProgress never call each other: Parking switches the bar object on and off, and being
 * enabled again is what sets the progress back to zero.
 */
#include "objectives/road_rules.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace objectives {
namespace {

bool isCar(platform::Collider& other) {
    return other.object().compareTag("Car");
}

// Lets a scene leave the marker or the bar unset.
void setActive(const platform::Ref<platform::Object>& o, bool active) {
    if (o) {
        o->setActive(active);
    }
}

}  // namespace

void Parking::onTriggerEnter(platform::Collider& other) {
    if (!isCar(other)) {
        return;
    }
    setActive(parkingPoint, false);
    setActive(progressBar, true);
}

void Parking::onTriggerExit(platform::Collider& other) {
    if (!isCar(other)) {
        return;
    }
    setActive(parkingPoint, true);
    setActive(progressBar, false);
}

void ParkingProgress::onEnable() {
    progress = 0;
    showFill();
}

void ParkingProgress::onFrame() {
    platform::Object* vehicle = gameManager ? gameManager->playerVehicle() : nullptr;
    // A full bar stops here on later frames, so completion is reported once until onEnable clears
    // the progress.
    if (progress >= 1 || !vehicle) {
        return;
    }
    auto* body = vehicle->getComponent<platform::Rigidbody>();
    // Converts m/s to km/h: 0.8 m/s is 2.88 and counts as standing under the default limit of 3,
    // while 1 m/s is 3.6 and does not. A vehicle without a rigid body counts as standing.
    float speedKmh = body ? body->velocity.length() * 3.6f : 0;
    // Moving too fast only pauses the bar; the progress made so far is kept.
    if (speedKmh > maxSpeedKmh) {
        return;
    }
    float dt = world().time().deltaTime;
    // With the default 3 s, a frame of 0.03 s adds 0.01. A time of zero or less fills the bar in
    // one frame and avoids dividing by zero.
    progress = standSeconds > 0 ? platform::math::clamp01(progress + dt / standSeconds) : 1;
    showFill();
    if (progress >= 1) {
        gameManager->objectiveMet();
        onParked.invoke();
    }
}

void ParkingProgress::showFill() {
    if (fill) {
        platform::Vec3 s = fill->localScale();
        fill->setLocalScale({progress, s.y, s.z});
    }
}

platform::Reflect<TurnArea> TurnArea::reflect() {
    return platform::Reflect<TurnArea>("TurnArea")
        .field("indicatorType", &TurnArea::indicatorType)
        .field("gameManager", &TurnArea::gameManager);
}

platform::Reflect<Parking> Parking::reflect() {
    return platform::Reflect<Parking>("Parking")
        .field("parkingPoint", &Parking::parkingPoint)
        .field("progressBar", &Parking::progressBar);
}

platform::Reflect<ParkingProgress> ParkingProgress::reflect() {
    return platform::Reflect<ParkingProgress>("ParkingProgress")
        .field("gameManager", &ParkingProgress::gameManager)
        .field("fill", &ParkingProgress::fill)
        .field("standSeconds", &ParkingProgress::standSeconds)
        .field("maxSpeedKmh", &ParkingProgress::maxSpeedKmh)
        .field("progress", &ParkingProgress::progress)
        .field("onParked", &ParkingProgress::onParked);
}

}  // namespace objectives
