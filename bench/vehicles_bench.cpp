// The five vehicles on a flat test strip, each figure from a run of the real prefab in the physics
// world (60 steps a second, no boost): top speed, 0–100 km/h, braking distance from 100 km/h to a
// stop, turning circle at 20 km/h on full lock, and the length of a jump off a 15° ramp after a
// 120 m run-up at full throttle. The figures come from simulated time, not the machine's clock, so
// every run prints the same table. Arguments meant for the timing benchmarks are ignored.
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/register_types.h"
#include "platform/scene/assets_folder.h"
#include "platform/scene/scene_loader.h"
#include "platform/vehicle/vehicle_input.h"
#include "platform/vehicle/vehicle_root.h"
#include "platform/vehicle/vehicle_types.h"

namespace {

using namespace platform;

constexpr float kStep = 1.0f / 60.0f;
constexpr float kKmh = 1 / 3.6f;

// One vehicle on an endless flat strip, with its pedals and steering in reach.
class Strip {
public:
    Strip(const std::string& prefab, bool ramp) {
        world_.makeCurrent();
        Object* floor = world_.createObject("Strip");
        floor->setPosition({0, -0.5f, 0});
        auto* box = floor->addComponent<BoxCollider>();
        box->size = {4000, 1, 4000};
        box->friction = 1;
        if (ramp) {
            Object* r = world_.createObject("Ramp");
            r->setPosition({0, 0.9f, 130});
            r->setEulerAngles({-15, 0, 0});
            auto* rc = r->addComponent<BoxCollider>();
            rc->size = {10, 1, 10};
            rc->friction = 1;
        }
        Object* holder = world_.createObject("Holder");
        holder->setActive(false);
        scene::SceneLoader loader(world_, scene::AssetsFolder(NY_ASSETS));
        car_ = loader.loadPrefab(prefab, holder);
        if (!car_ || !loader.finish()) {
            for (const auto& e : loader.errors()) {
                std::fprintf(stderr, "bench_vehicles: %s\n", e.message.c_str());
            }
            std::exit(2);
        }
        car_->setParent(nullptr);
        car_->setPosition({0, 1, 0});
        holder->setActive(true);
        root_ = car_->getComponent<vehicle::VehicleRoot>();
        // The pedals are set here directly, so the vehicle's input reader stays out.
        car_->getComponent<vehicle::VehicleInput>()->setEnabled(false);
        run(1.5f);  // settle on the springs
    }

    vehicle::VehicleRoot& root() { return *root_; }
    Object& car() { return *car_; }
    float kmh() const { return root_->forwardSpeed() * 3.6f; }
    void step() { world_.step(kStep); }
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kStep)); ++i) {
            step();
        }
    }
    void pedals(float throttle, float brake, float steer) {
        root_->throttle = throttle;
        root_->brake = brake;
        root_->steer = steer;
    }

private:
    World world_;
    Object* car_ = nullptr;
    vehicle::VehicleRoot* root_ = nullptr;
};

struct Figures {
    float topKmh = 0;
    float zeroToHundredSeconds = NAN;
    float brakingMetres = NAN;
    float turningCircleMetres = NAN;
    float jumpMetres = NAN;
};

// `control` sets the pedals before every step, given the seconds since the start.
template <typename Control>
void drive(Strip& s, float seconds, Control control) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds / kStep)); ++i) {
        control(static_cast<float>(i) * kStep);
        s.step();
    }
}

Figures measure(const std::string& prefab) {
    Figures f;
    {
        Strip s(prefab, false);
        drive(s, 30, [&](float now) {  // 30 s at full throttle stay well within the strip
            s.pedals(1, 0, 0);
            if (std::isnan(f.zeroToHundredSeconds) && s.kmh() >= 100) {
                f.zeroToHundredSeconds = now;
            }
            f.topKmh = std::max(f.topKmh, s.kmh());
        });
    }
    {
        Strip s(prefab, false);
        Rigidbody* body = s.car().getComponent<Rigidbody>();
        body->velocity = s.car().forward() * (100 * kKmh);
        s.pedals(1, 0, 0);
        s.step();
        Vec3 start = s.car().position();
        bool stopped = false;
        drive(s, 20, [&](float) {
            if (stopped) {
                s.pedals(0, 0, 0);
                return;
            }
            s.pedals(0, 1, 0);
            if (s.root().forwardSpeed() <= 1.0f) {
                stopped = true;
                f.brakingMetres = distance(start, s.car().position());
            }
        });
    }
    {
        Strip s(prefab, false);
        float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
        drive(s, 24, [&](float now) {
            s.pedals(s.kmh() < 20 ? 0.5f : 0.0f, 0, now > 4 ? 1.0f : 0.0f);
            if (now > 12) {  // past the first turn: the circle has settled
                Vec3 p = s.car().position();
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minZ = std::min(minZ, p.z);
                maxZ = std::max(maxZ, p.z);
            }
        });
        f.turningCircleMetres = 0.5f * ((maxX - minX) + (maxZ - minZ));
    }
    {
        Strip s(prefab, true);
        bool onRamp = false;
        bool flying = false;
        float takeOff = 0;
        drive(s, 30, [&](float) {
            s.pedals(1, 0, 0);
            if (!std::isnan(f.jumpMetres)) {
                return;
            }
            float z = s.car().position().z;
            int grounded = s.root().groundedWheels();
            onRamp = onRamp || (z > 126 && grounded > 0);
            if (onRamp && !flying && grounded == 0) {
                flying = true;
                takeOff = z;
            } else if (flying && grounded > 0) {
                f.jumpMetres = z - takeOff;
            }
        });
    }
    return f;
}

}  // namespace

int main() {
    log::setStderr(false);
    vehicle::registerVehicleTypes();
    registerRenderTypes();
    const char* vehicles[] = {"runner", "runner_sport", "runner_rally", "hauler", "hauler_monster"};
    std::printf(
        "| vehicle | top speed km/h | 0-100 km/h s | braking from 100 km/h m | turning circle m | ramp jump "
        "m |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (const char* v : vehicles) {
        Figures f = measure(std::string("prefabs/vehicles/") + v + ".json");
        std::printf("| %s | %.1f | %.2f | %.1f | %.1f | %.1f |\n", v, f.topKmh, f.zeroToHundredSeconds,
                    f.brakingMetres, f.turningCircleMetres, f.jumpMetres);
    }
    return 0;
}
