#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/render/mesh_renderer.h"
#include "platform/render/register_types.h"
#include "platform/scene/assets_folder.h"
#include "platform/scene/scene_loader.h"
#include "platform/vehicle/vehicle_test_context.h"
#include "support/shell.h"
#include "support/temp_folder.h"

namespace platform {
namespace {

using test::VehicleTestContext;

class VehiclePrefab : public ::testing::TestWithParam<const char*> {
protected:
    // Loads the prefab under an inactive holder and puts it at `position` above a floor;
    // `kinematic` holds it there, as the garage's stand does. Null (with failures) if it does not load.
    Object* load(VehicleTestContext& ctx, Vec3 position, bool kinematic = false) {
        registerRenderTypes();
        Object* holder = ctx.world.createObject("Holder");
        holder->setActive(false);
        scene::SceneLoader loader(ctx.world, scene::AssetsFolder(NY_ASSETS));
        Object* car = loader.loadPrefab(std::string("prefabs/vehicles/") + GetParam(), holder);
        bool finished = loader.finish();
        for (const auto& e : loader.errors()) {
            ADD_FAILURE() << e.message;
        }
        if (!car || !finished) {
            ADD_FAILURE() << "the prefab did not load";
            return nullptr;
        }
        car->setParent(nullptr);
        car->setPosition(position);
        car->getComponent<Rigidbody>()->isKinematic = kinematic;
        ctx.car = car;
        ctx.createFloor();
        holder->setActive(true);
        return car;
    }
};

// Every vehicle prefab loads, carries the package's parts and the three tagged colliders, and
// drives.
TEST_P(VehiclePrefab, LoadsWithItsPartsAndDrives) {
    VehicleTestContext ctx;
    Object* car = load(ctx, {0, 1, 0});
    ASSERT_TRUE(car);

    EXPECT_NE(car->getComponent<vehicle::VehicleInput>(), nullptr);
    EXPECT_NE(car->getComponent<vehicle::StuntDetector>(), nullptr);
    EXPECT_EQ(car->getComponentsInChildren<vehicle::Wheel>().size(), 4u);
    for (const char* tag : {"Car", "Body Collider", "GameOver"}) {
        SCOPED_TRACE(tag);
        int tagged = 0;
        for (Collider* c : car->getComponentsInChildren<Collider>()) {
            tagged += c->object().compareTag(tag) ? 1 : 0;
        }
        EXPECT_EQ(tagged, 1);
    }
    ctx.simulate(1.5f);
    EXPECT_EQ(ctx.root().groundedWheels(), 4);
    EXPECT_GT(car->up().y, 0.99f);
    EXPECT_GT(car->position().y, 0) << "a vehicle standing on the road is above the world's floor";
    ctx.pad->ThrottleDown();
    ctx.simulate(3);
    EXPECT_GT(ctx.root().forwardSpeed(), 8);
    EXPECT_GT(car->up().y, 0.95f);
}

// A crash costs health by its speed, but a player survives one: head-on into a wall at 130 km/h
// every vehicle loses between a fifth and a half of a level's 100, and a knock at 30 km/h little.
TEST_P(VehiclePrefab, AHeadOnCrashCostsHealthByItsSpeedAndIsSurvived) {
    struct Case {
        float kmh;
        int least;
        int most;
    } cases[] = {{130, 20, 50}, {30, 0, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kmh);
        VehicleTestContext ctx;
        Object* car = load(ctx, {0, 1, 0});
        ASSERT_TRUE(car);
        ctx.createBox("Wall", {0, 2, 30}, {20, 4, 1});
        ctx.simulate(1);
        int lost = 0;
        ctx.root().onImpact.addListener([&](const Value& v) { lost += std::get<int32_t>(v); });
        ctx.body().velocity = {0, 0, c.kmh / 3.6f};
        ctx.simulate(2);
        EXPECT_GE(lost, c.least);
        EXPECT_LE(lost, c.most);
    }
}

// The part of `triangle` (in a tyre's axes: axle along x) between the tyre's two faces, |x| <= halfWidth.
std::vector<Vec3> betweenFaces(const std::vector<Vec3>& triangle, float halfWidth) {
    std::vector<Vec3> poly = triangle;
    for (float side : {1.0f, -1.0f}) {
        std::vector<Vec3> kept;
        for (size_t i = 0; i < poly.size(); ++i) {
            Vec3 a = poly[i];
            Vec3 b = poly[(i + 1) % poly.size()];
            float da = halfWidth - side * a.x;
            float db = halfWidth - side * b.x;
            if (da >= 0) {
                kept.push_back(a);
            }
            if ((da >= 0) != (db >= 0)) {
                kept.push_back(a + (b - a) * (da / (da - db)));
            }
        }
        poly = kept;
    }
    return poly;
}

// How near a convex polygon comes to the x axis: 0 when the axis passes through it.
float distanceFromAxle(const std::vector<Vec3>& poly) {
    float nearest = 1e9f;
    int turnsLeft = 0;
    int turnsRight = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        Vec2 a{poly[i].y, poly[i].z};
        Vec2 b{poly[(i + 1) % poly.size()].y, poly[(i + 1) % poly.size()].z};
        Vec2 d = b - a;
        float turn = a.x * b.y - a.y * b.x;
        turnsLeft += turn > 1e-9f ? 1 : 0;
        turnsRight += turn < -1e-9f ? 1 : 0;
        float len2 = d.x * d.x + d.y * d.y;
        float t = len2 > 1e-12f ? math::clamp01(-(a.x * d.x + a.y * d.y) / len2) : 0.0f;
        Vec2 p = a + d * t;
        nearest = std::min(nearest, std::sqrt(p.x * p.x + p.y * p.y));
    }
    bool around = poly.size() >= 3 && (turnsLeft == 0 || turnsRight == 0) && turnsLeft + turnsRight > 0;
    return around ? 0.0f : nearest;
}

// Landing a jump pushes the wheels up to their mounts, often with the front ones turned: over its
// whole travel and steering, no tyre reaches into the body, its trim or lamps. Each tyre is taken as
// the cylinder round its mesh, where the suspension puts it.
TEST_P(VehiclePrefab, TyresClearTheBodyOverTheirTravel) {
    constexpr float kClearance = 0.005f;  // m
    VehicleTestContext ctx;
    Object* car = load(ctx, {0, 5, 0}, true);
    ASSERT_TRUE(car);
    std::vector<vehicle::Wheel*> wheels = car->getComponentsInChildren<vehicle::Wheel>();
    ASSERT_EQ(wheels.size(), 4u);
    std::vector<MeshRenderer*> bodyParts;
    for (MeshRenderer* r : car->getComponentsInChildren<MeshRenderer>()) {
        bool wheelPart = std::any_of(wheels.begin(), wheels.end(),
                                     [r](vehicle::Wheel* w) { return r->object().isChildOf(&w->object()); });
        if (!wheelPart) {
            bodyParts.push_back(r);
        }
    }
    ASSERT_GE(bodyParts.size(), 2u);
    float steer = car->getComponent<vehicle::VehicleRoot>()->maxSteerAngle;
    vehicle::Wheel& first = *wheels[0];
    for (float share : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        // Held on the floor with the mounts this high, the wheels stand pressed in by `share` of their
        // travel.
        float compression = share * first.safeTravel();
        float mount = first.safeRadius() + first.safeTravel() - compression;
        car->setPosition({0, mount - first.object().localPosition().y, 0});
        ctx.simulate(1.0f / 60);
        for (vehicle::Wheel* w : wheels) {
            SCOPED_TRACE(w->object().name() + " pressed in " + std::to_string(compression) + " m");
            ASSERT_NEAR(w->compression(), compression, 2e-3f);
            Object* visual = w->visual.get() ? w->visual.get() : w->object().child(0);
            ASSERT_TRUE(visual);
            std::vector<MeshRenderer*> tyres = visual->getComponentsInChildren<MeshRenderer>();
            ASSERT_FALSE(tyres.empty());
            for (MeshRenderer* tyre : tyres) {
                float radius = 0;
                float halfWidth = 0;
                for (Vec3 p : tyre->sharedMesh().positions) {
                    radius = std::max(radius, std::sqrt(p.y * p.y + p.z * p.z));
                    halfWidth = std::max(halfWidth, std::abs(p.x));
                }
                for (float turn : w->steered ? std::vector<float>{-steer, -steer / 2, 0, steer / 2, steer}
                                             : std::vector<float>{0}) {
                    // Turning the wheel one way about the hub's vertical is turning the body the other.
                    Quat unturn = Quat::angleAxis(-turn, kUp);
                    float nearest = 1e9f;
                    std::string where;
                    for (MeshRenderer* part : bodyParts) {
                        const Mesh& m = part->sharedMesh();
                        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
                            std::vector<Vec3> tri;
                            for (size_t k = 0; k < 3; ++k) {
                                Vec3 world = part->object().transformPoint(m.positions[m.indices[i + k]]);
                                Vec3 hub = unturn * visual->inverseTransformPoint(world);
                                tri.push_back(
                                    tyre->object().inverseTransformPoint(visual->transformPoint(hub)));
                            }
                            std::vector<Vec3> inside = betweenFaces(tri, halfWidth);
                            float d = inside.empty() ? 1e9f : distanceFromAxle(inside);
                            if (d < nearest) {
                                nearest = d;
                                where = part->object().name();
                            }
                        }
                    }
                    EXPECT_GE(nearest - radius, kClearance) << "turned " << turn << " deg, the tyre (radius "
                                                            << radius << " m) reaches into " << where;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Vehicles, VehiclePrefab,
                         ::testing::Values("runner.json", "runner_sport.json", "runner_rally.json",
                                           "hauler.json", "hauler_monster.json"));

// The vehicles' meshes and palette are written by scripts/make-vehicle-meshes; a hand edit would be
// lost at its next run, so the committed files must be what it writes.
TEST(VehicleMeshes, CommittedFilesAreWhatTheScriptWrites) {
    namespace fs = std::filesystem;
    if (nytest::shell("command -v python3 >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "python3 is not installed: scripts/make-vehicle-meshes cannot run here";
    }
    std::string script = (fs::path(NY_ASSETS).parent_path() / "scripts" / "make-vehicle-meshes").string();
    EXPECT_EQ(nytest::shell("python3 '" + script + "' --check '" + NY_ASSETS + "'"), 0);

    nytest::TempFolder folder;
    for (const char* part : {"meshes/vehicles", "textures/vehicles"}) {
        fs::create_directories(folder.path() / part);
        fs::copy(fs::path(NY_ASSETS) / part, folder.path() / part, fs::copy_options::recursive);
    }
    std::ofstream(folder.path() / "meshes/vehicles/runner_body.json", std::ios::app) << " ";
    EXPECT_NE(nytest::shell("python3 '" + script + "' --check '" + folder.str() + "' 2>/dev/null"), 0)
        << "a changed mesh is reported";
}

}  // namespace
}  // namespace platform
