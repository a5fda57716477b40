#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace platform::test {

// A small world for physics tests: a floor, boxes and bodies made in code, stepped at 60 Hz.
class PhysicsTestContext {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    PhysicsTestContext() {
        registerPhysicsTypes();
        world.makeCurrent();
    }

    PhysicsWorld& physics() { return PhysicsWorld::of(world); }

    // A static box whose top face lies at height `top`.
    Object* createFloor(float top = 0, float size = 400) {
        return createBox("Floor", {0, top - 0.5f, 0}, {size, 1, size});
    }

    Object* createBox(const std::string& name, Vec3 position, Vec3 size, bool trigger = false) {
        Object* o = world.createObject(name);
        o->setPosition(position);
        auto* box = o->addComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return o;
    }

    // A dynamic box body.
    Rigidbody* createBody(const std::string& name, Vec3 position, Vec3 size = {1, 1, 1}, float mass = 1) {
        Object* o = createBox(name, position, size);
        auto* rb = o->addComponent<Rigidbody>();
        rb->mass = mass;
        return rb;
    }

    // Frames of 1/60 s, so each runs exactly one fixed step.
    void simulate(float seconds) {
        int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) {
            world.step(kFrame);
        }
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.step(kFrame);
        }
    }

    World world;
};

// Records every physics callback its object receives, in order.
class RecordingListener final : public Behaviour {
public:
    struct Entry {
        std::string kind;   // "enter", "exit" or "collision"
        std::string other;  // name of the other collider's object
        float relativeSpeed = 0;
        int64_t frame = 0;
    };

    std::vector<Entry> entries;
    std::function<void(Collider&)> whenEntered;  // runs inside the enter callback

    int count(const std::string& kind, const std::string& other = "") const {
        int n = 0;
        for (const Entry& e : entries) {
            if (e.kind == kind && (other.empty() || e.other == other)) {
                ++n;
            }
        }
        return n;
    }
    std::string sequence() const {
        std::string s;
        for (const Entry& e : entries) {
            s += (s.empty() ? "" : " ") + e.kind + ":" + e.other;
        }
        return s;
    }

protected:
    void onTriggerEnter(Collider& other) override {
        entries.push_back({"enter", other.object().name(), 0, world().time().frameCount});
        if (whenEntered) {
            whenEntered(other);
        }
    }
    void onTriggerExit(Collider& other) override {
        entries.push_back({"exit", other.object().name(), 0, world().time().frameCount});
    }
    void onCollision(const Collision& c) override {
        entries.push_back(
            {"collision", c.other->object().name(), c.relativeSpeed, world().time().frameCount});
    }
};

}  // namespace platform::test
