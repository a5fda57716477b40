#pragma once

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace platform::vehicle {
class VehicleRoot;
class VehicleEngine;
class StuntDetector;
}  // namespace platform::vehicle

namespace gameplay {

// Finds the vehicle package's parts on a vehicle for the HUD and the level's earnings.
class Car final : public platform::Behaviour {
public:
    bool seatBelt = false;                                        // driver state, set in the scene
    bool leftIndicator = false;                                   // driver state, set in the scene
    bool rightIndicator = false;                                  // driver state, set in the scene
    bool lights = false;                                          // driver state, set in the scene
    platform::Ref<platform::vehicle::VehicleRoot> vp;             // the vehicle root on this object
    platform::Ref<platform::vehicle::VehicleEngine> engine;       // the first engine here or below
    platform::Ref<platform::vehicle::StuntDetector> stuntDetect;  // the stunt detector on this object

    void CheckSeatBelt() {}
    void FastenSeatBelt() {}

    static auto reflect() {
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

protected:
    void onStart() override;
};

// Fails the level when the vehicle drops below the world (y below 0).
class Vehicle final : public platform::Behaviour {
public:
    platform::Ref<class GameManager> gameManager;  // set in the scene

    static auto reflect() { return platform::Reflect<Vehicle>("Vehicle").field("gameManager", &Vehicle::gameManager); }

protected:
    void onFrame() override;
};

}  // namespace gameplay
