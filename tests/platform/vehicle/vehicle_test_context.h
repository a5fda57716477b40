/*
 * Gives vehicle tests a physics world that holds an on-screen control pad and one car. The
 * constructor registers the vehicle types and creates `pad`; `spawn` then builds a car and keeps
 * it in `car`, which the component accessors, `heading` and `scored` all read through. A test must
 * therefore call `spawn`, or assign `car` itself, before it uses them.
 */
#pragma once

#include <cmath>

#include "platform/physics/physics_test_context.h"
#include "platform/vehicle/ground_surface.h"
#include "platform/vehicle/mobile_input.h"
#include "platform/vehicle/stunt_detector.h"
#include "platform/vehicle/vehicle_builder.h"
#include "platform/vehicle/vehicle_engine.h"
#include "platform/vehicle/vehicle_input.h"
#include "platform/vehicle/vehicle_root.h"
#include "platform/vehicle/vehicle_types.h"
#include "platform/vehicle/wheel.h"

namespace platform::test {

// A physics test world with one vehicle, driven through an on-screen control set.
class VehicleTestContext : public PhysicsTestContext {
public:
    VehicleTestContext() {
        vehicle::registerVehicleTypes();
        pad = world.createObjectWith<vehicle::MobileInput>("Controls");
    }

    Object* spawn(Vec3 position, const vehicle::VehicleBlueprint& blueprint = {}) {
        car = vehicle::buildVehicle(world, blueprint, position);
        return car;
    }

    vehicle::VehicleRoot& root() const { return *car->getComponent<vehicle::VehicleRoot>(); }
    Rigidbody& body() const { return *car->getComponent<Rigidbody>(); }
    vehicle::VehicleEngine& engine() const { return *car->getComponent<vehicle::VehicleEngine>(); }
    vehicle::StuntDetector& stunts() const { return *car->getComponent<vehicle::StuntDetector>(); }

    // Degrees the vehicle's heading is turned from +z, positive to the right.
    float heading() const {
        // Passing x before z measures the angle from +z: a forward of (1, 0, 0) gives 90 and (-1,
        // 0, 0) gives -90.
        Vec3 f = car->forward();
        return std::atan2(f.x, f.z) * kRadToDeg;
    }

    int scored(const std::string& name) const {
        int n = 0;
        for (const auto& s : stunts().recentStunts) {
            n += s.name == name ? 1 : 0;
        }
        return n;
    }

    vehicle::MobileInput* pad = nullptr;
    Object* car = nullptr;
};

}  // namespace platform::test
