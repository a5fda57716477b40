/*
 * Puts together a drivable vehicle as a small object tree under one root. The box children and the
 * wheels come first, then the body and the behaviours on the root, some of which look for those
 * parts. The measures come from the blueprint, apart from a few fixed margins and the body's
 * angular drag.
 */
#include "platform/vehicle/vehicle_builder.h"

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/flip_back.h"
#include "platform/vehicle/stunt_detector.h"
#include "platform/vehicle/vehicle_engine.h"
#include "platform/vehicle/vehicle_input.h"
#include "platform/vehicle/vehicle_root.h"
#include "platform/vehicle/wheel.h"

namespace platform::vehicle {
namespace {

Object* box(World& world, Object* parent, const std::string& name, const std::string& tag, Vec3 local,
            Vec3 size, bool trigger) {
    Object* o = world.createObject(name, parent);
    o->setTag(tag);
    o->setLocalPosition(local);
    auto* c = o->addComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return o;
}

}  // namespace

Object* buildVehicle(World& world, const VehicleBlueprint& bp, Vec3 position, Object* parent) {
    Object* root = world.createObject(bp.name, parent);
    root->setPosition(position);
    // Parts first, so the body finds every collider when it starts.
    Vec3 size = bp.bodySize;
    box(world, root, "Body", "Body Collider", {0, bp.bodyHeight, 0}, size, false);
    box(world, root, "Car Trigger", "Car", {0, bp.bodyHeight, 0}, size + Vec3{0.1f, 0.1f, 0.1f}, true);
    // The box is 0.2 m high and centred 0.1 m above the chassis top, so it rests on it: with the
    // defaults it spans 0.8 to 1.0 m above the origin.
    box(world, root, "Roof", "GameOver", {0, bp.bodyHeight + size.y * 0.5f + 0.1f, 0},
        {size.x * 0.8f, 0.2f, size.z * 0.5f}, true);
    struct Corner {
        const char* name;
        float x;
        float z;
        bool front;
    };
    // x and z are signs that pick a side of half the track and half the wheelbase: by default
    // "Wheel FL" sits at (-0.8, 0.35, 1.3). Front has to be +z, as VehicleRoot tells the front
    // wheels by a positive local z.
    const Corner corners[] = {{"Wheel FL", -1, 1, true},
                              {"Wheel FR", 1, 1, true},
                              {"Wheel RL", -1, -1, false},
                              {"Wheel RR", 1, -1, false}};
    for (const Corner& c : corners) {
        Object* w = world.createObject(c.name, root);
        w->setLocalPosition({c.x * bp.track * 0.5f, bp.mountHeight, c.z * bp.wheelBase * 0.5f});
        world.createObject("Visual", w);
        auto* wheel = w->addComponent<Wheel>();
        wheel->radius = bp.wheelRadius;
        wheel->suspensionTravel = bp.suspensionTravel;
        wheel->suspensionStiffness = bp.suspensionStiffness;
        wheel->suspensionDamping = bp.suspensionDamping;
        wheel->friction = bp.friction;
        wheel->steered = c.front;
        wheel->driven = c.front ? bp.frontDrive : bp.rearDrive;
        wheel->handbrake = !c.front;
    }
    auto* rb = root->addComponent<Rigidbody>();
    rb->mass = bp.mass;
    rb->centerOfMass = bp.centerOfMass;
    rb->angularDrag = 0.05f;
    root->addComponent<VehicleEngine>();
    // VehicleRoot collects the body, the engine and the wheels when it is enabled, so it is added
    // after them.
    root->addComponent<VehicleRoot>();
    root->addComponent<StuntDetector>();
    root->addComponent<VehicleInput>();
    root->addComponent<FlipBack>();
    return root;
}

}  // namespace platform::vehicle
