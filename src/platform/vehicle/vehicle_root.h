#pragma once

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/event.h"
#include "platform/core/reflect.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"

namespace platform {
class Rigidbody;
}

namespace platform::vehicle {

class VehicleEngine;
class Wheel;

// The root of a vehicle, beside its Rigidbody: it drives the body through its raycast wheels. Each
// physics step it casts the wheels' rays, pushes the body up on its springs, and applies the tyre
// forces of steering, drive, brakes and grip at the contacts. In the air the driver can turn the
// vehicle a little (steering), or flip and roll it (pedals and steering with the handbrake
// held). The handbrake locks its wheels, which then slide. A knock against a wall throws the body
// back along the contact normal (spinning it when off centre), and hard knocks raise `onImpact`
// with a strength that grows with the speed along the normal, so that a graze costs little.
class VehicleRoot final : public Behaviour, public PhysicsStepListener {
public:
    float maxSteerAngle = 34;            // deg of the steered wheels at standstill
    float highSpeedSteerAngle = 10;      // deg at top speed
    float steerSpeed = 220;              // deg/s the steered wheels turn towards the input
    float lateralGrip = 0.8f;            // share of the sideways slide the tyres take out per step, 0..1
    float handbrakeGrip = 0.8f;          // factor on the grip of a tyre the handbrake locks (it slides)
    float rollInfluence = 0.25f;         // 0..1: how much tyre side forces lean the body
    float downforce = 1.2f;              // N per (m/s)² pressing the vehicle down while on its wheels
    float airDrag = 0.4f;                // N per (m/s)²
    float rollingResistance = 150;       // N while rolling
    float airControl = 120;              // deg/s² of turn the driver gives in the air
    float impactThreshold = 8;           // m/s: knocks at least this hard raise onImpact
    float impactStrengthPerSpeed = 2;    // strength per m/s of impact speed
    float impactCooldownSeconds = 0.5f;  // s between two reported impacts
    float crashBounce = 0.3f;            // share of a knock's speed along the normal given back, 0..1
    Event onImpact;                      // called with the int strength of a hard impact

    // Controls, written each fixed step by VehicleInput (or by code).
    float steer = 0;     // -1..1, +1 turns to the right (clockwise from above)
    float throttle = 0;  // 0..1
    float brake = 0;     // 0..1; reverses once stopped
    bool handbrakeHeld = false;
    bool boostHeld = false;

    // State after each physics step.
    float forwardSpeed() const { return forwardSpeed_; }  // m/s along the vehicle's heading
    float speedKmh() const { return speed_ * 3.6f; }
    int groundedWheels() const { return grounded_; }
    // How many wheels touch the ground now, with the middle of their contacts in `middle` (left
    // alone when none do): where things laid on the road under or around the vehicle go.
    int groundContacts(Vec3& middle) const;
    int wheelCount() const { return static_cast<int>(wheels_.size()); }
    const std::vector<Wheel*>& wheels() const { return wheels_; }
    float skidVolume() const { return skidVolume_; }  // 0..1 for the tyre squeal
    // The last knock of the body against something solid, for effects and the camera.
    struct Knock {
        int64_t count = 0;      // knocks so far: grows by one with each
        Vec3 point;             // world position
        Vec3 normal;            // away from what was hit
        float normalSpeed = 0;  // m/s along the normal
        bool reported = false;  // hard enough to raise onImpact
    };
    const Knock& lastKnock() const { return knock_; }
    Rigidbody* body() const { return body_; }
    VehicleEngine* engine() const { return engine_; }

    void beforePhysicsStep(float dt) override;

    static auto reflect() {
        return platform::Reflect<VehicleRoot>("VehicleRoot")
            .field("maxSteerAngle", &VehicleRoot::maxSteerAngle)
            .field("highSpeedSteerAngle", &VehicleRoot::highSpeedSteerAngle)
            .field("steerSpeed", &VehicleRoot::steerSpeed)
            .field("lateralGrip", &VehicleRoot::lateralGrip)
            .field("handbrakeGrip", &VehicleRoot::handbrakeGrip)
            .field("rollInfluence", &VehicleRoot::rollInfluence)
            .field("downforce", &VehicleRoot::downforce)
            .field("airDrag", &VehicleRoot::airDrag)
            .field("rollingResistance", &VehicleRoot::rollingResistance)
            .field("airControl", &VehicleRoot::airControl)
            .field("impactThreshold", &VehicleRoot::impactThreshold)
            .field("impactStrengthPerSpeed", &VehicleRoot::impactStrengthPerSpeed)
            .field("impactCooldownSeconds", &VehicleRoot::impactCooldownSeconds)
            .field("crashBounce", &VehicleRoot::crashBounce)
            .field("onImpact", &VehicleRoot::onImpact);
    }

protected:
    void onEnable() override;
    void onDisable() override;
    void onCollision(const Collision& collision) override;

private:
    struct StepFrame;

    void findParts();
    void settleOnStand();
    // One physics step in its parts: the body's state and the pedals, each wheel's spring and
    // tyre, then what acts on the body as a whole (boost, drag, downforce, control in the air).
    void startStep(StepFrame& s, float dt);
    void stepWheel(Wheel& wheel, StepFrame& s);
    void pushBody(const StepFrame& s);

    PhysicsWorld* physics_ = nullptr;  // the world that steps it, while enabled
    Rigidbody* body_ = nullptr;
    VehicleEngine* engine_ = nullptr;
    std::vector<Wheel*> wheels_;
    float steerAngle_ = 0;
    float forwardSpeed_ = 0;
    float speed_ = 0;
    int grounded_ = 0;
    float skidVolume_ = 0;
    double lastImpactTime_ = -1e9;
    Knock knock_;
};

}  // namespace platform::vehicle
