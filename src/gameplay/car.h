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

    static platform::Reflect<Car> reflect();

protected:
    void onStart() override;
};

// Fails the level when the vehicle drops below the world (y below 0).
class Vehicle final : public platform::Behaviour {
public:
    platform::Ref<class GameManager> gameManager;  // set in the scene

    static platform::Reflect<Vehicle> reflect();

protected:
    void onFrame() override;
};

}  // namespace gameplay
