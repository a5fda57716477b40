#pragma once

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/reflect.h"

namespace platform {
class Collider;
}

namespace platform::vehicle {

class GroundSurface;
class VehicleRoot;

// One wheel of a vehicle, on an object below the vehicle root placed where the suspension is
// mounted (the top of its travel). Its ray reaches down the suspension travel plus the radius; the
// visual (a child object holding the tyre mesh) is moved down the travel, spun and steered, and the
// struts (springs, arms), when there are any, are stretched from where they are fixed to the
// wheel's centre.
class Wheel final : public Behaviour {
public:
    float radius = 0.35f;               // m
    float suspensionTravel = 0.3f;      // m the wheel can move, from fully out to the mount point
    float suspensionStiffness = 30000;  // N per m of compression
    float suspensionDamping = 4000;     // N per m/s of compression speed
    float friction = 1.3f;              // grip: the greatest tyre force per N of load
    bool steered = false;               // turns with the steering
    bool driven = false;                // the engine drives it
    bool handbrake = false;             // the handbrake locks it and lets it slide
    Ref<Object> visual;                 // the mesh object that turns; empty: the first child
    // Children drawn from their own places in the prefab (where they are fixed to the body) to the
    // wheel's centre: turned and stretched along their y axes, so a mesh one metre tall along y
    // spans the gap.
    std::vector<Ref<Object>> struts;

    // State after each physics step.
    bool grounded() const { return grounded_; }
    float compression() const { return compression_; }  // m the spring is pressed in, 0..travel
    float suspensionForce() const { return load_; }     // N
    float steerAngle() const { return steerAngle_; }    // deg, positive to the right
    float sideSlip() const { return sideSlip_; }        // m/s sideways at the contact
    float spinAngle() const { return spinAngle_; }      // deg the wheel has rolled, wrapped
    Collider* ground() const { return ground_.get(); }  // what the wheel stands on
    Vec3 contactPoint() const { return contactPoint_; }
    bool front() const { return front_; }    // mounted ahead of the vehicle's origin
    bool locked() const { return locked_; }  // held by the handbrake, sliding
    const GroundSurface* surface() const;    // the ground's surface; null: road

    static auto reflect() {
        return platform::Reflect<Wheel>("Wheel")
            .field("radius", &Wheel::radius)
            .field("suspensionTravel", &Wheel::suspensionTravel)
            .field("suspensionStiffness", &Wheel::suspensionStiffness)
            .field("suspensionDamping", &Wheel::suspensionDamping)
            .field("friction", &Wheel::friction)
            .field("steered", &Wheel::steered)
            .field("driven", &Wheel::driven)
            .field("handbrake", &Wheel::handbrake)
            .field("visual", &Wheel::visual)
            .field("struts", &Wheel::struts);
    }

    // Tuning values clamped to what the physics can use.
    float safeRadius() const;
    float safeTravel() const;

protected:
    // After all per-frame steps: the visual follows the wheel's state.
    void onLateFrame() override;

private:
    friend class VehicleRoot;

    bool grounded_ = false;
    bool front_ = false;
    float compression_ = 0;
    float load_ = 0;
    float steerAngle_ = 0;
    float sideSlip_ = 0;
    float spinAngle_ = 0;
    Ref<Collider> ground_;
    Ref<GroundSurface> surface_;  // of ground_, looked up when the ground changes
    Vec3 contactPoint_;
    bool locked_ = false;
    std::vector<Vec3> strutAnchors_;  // where the struts are fixed, in the wheel object's axes
};

}  // namespace platform::vehicle
