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
    invokeRepeating("CheckSeatBelt", 0, 30);
}

void Vehicle::onFrame() {
    if (object().position().y < 0 && gameManager) {
        gameManager->gameOver = true;
    }
}

}  // namespace gameplay
