#pragma once

#include <string>

#include "platform/core/math.h"

namespace platform {
class Object;
class World;
}  // namespace platform

namespace platform::vehicle {

// The shape of a four-wheeled vehicle made in code (tools, tests, benchmarks); the game's vehicles
// come from prefabs with the same parts. The origin lies between the wheels, a little above the
// ground when the vehicle stands on it.
struct VehicleBlueprint {
    std::string name = "Vehicle";
    float mass = 1200;                  // kg
    Vec3 bodySize{1.8f, 0.6f, 4.0f};    // m: the chassis box
    float bodyHeight = 0.5f;            // m: chassis centre above the origin
    float wheelBase = 2.6f;             // m between front and rear axles
    float track = 1.6f;                 // m between left and right wheels
    float mountHeight = 0.35f;          // m: suspension mounts above the origin
    float wheelRadius = 0.35f;          // m
    float suspensionTravel = 0.3f;      // m
    float suspensionStiffness = 30000;  // N/m
    float suspensionDamping = 4000;     // N·s/m
    float friction = 1.3f;              // tyre grip
    Vec3 centerOfMass{0, 0.25f, 0};     // m, local
    bool frontDrive = false;
    bool rearDrive = true;
};

// Builds the vehicle's objects: the root with Rigidbody, VehicleRoot, VehicleEngine,
// StuntDetector, VehicleInput and FlipBack; "Body" (solid box, tag "Body Collider"),
// "Car Trigger" (trigger box, tag "Car"), "Roof" (trigger box, tag "GameOver") and four wheels
// "Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR", each with a "Visual" child.
Object* buildVehicle(World& world, const VehicleBlueprint& blueprint, Vec3 position,
                     Object* parent = nullptr);

}  // namespace platform::vehicle
