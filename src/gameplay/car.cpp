/*
 * Looks up a vehicle's parts once at start and keeps them in public references, and in a second
 * component turns a drop below height 0 into a lost level. Both depend on the object's place in
 * the scene, not on each other.
 */
#include "gameplay/car.h"

#include "gameplay/game_manager.h"
#include "platform/vehicle/stunt_detector.h"
#include "platform/vehicle/vehicle_engine.h"
#include "platform/vehicle/vehicle_root.h"

namespace gameplay {

void Car::onStart() {
    vp = getComponent<platform::vehicle::VehicleRoot>();
    engine = object().getComponentInChildren<platform::vehicle::VehicleEngine>();
    stuntDetect = getComponent<platform::vehicle::StuntDetector>();
    // The method is given by name, and reflect() registers it under the same string, so the two
    // must be changed together.
    invokeRepeating("CheckSeatBelt", 0, 30);
}

void Vehicle::onFrame() {
    // A height of exactly 0 does not count as fallen.
    if (object().position().y < 0 && gameManager) {
        gameManager->loseLevel(GameManager::kFellOff);
    }
}

platform::Reflect<Car> Car::reflect() {
    return platform::Reflect<Car>("Car")
        .field("seatBelt", &Car::seatBelt)
        .field("leftIndicator", &Car::leftIndicator)
        .field("rightIndicator", &Car::rightIndicator)
        .field("lights", &Car::lights)
        .field("vp", &Car::vp)
        .field("engine", &Car::engine)
        .field("stuntDetect", &Car::stuntDetect)
        .method("CheckSeatBelt", &Car::CheckSeatBelt)
        .method("FastenSeatBelt", &Car::FastenSeatBelt);
}

platform::Reflect<Vehicle> Vehicle::reflect() {
    return platform::Reflect<Vehicle>("Vehicle").field("gameManager", &Vehicle::gameManager);
}

}  // namespace gameplay
