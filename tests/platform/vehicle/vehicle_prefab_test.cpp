#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/render/register_types.h"
#include "platform/scene/assets_folder.h"
#include "platform/scene/scene_loader.h"
#include "platform/vehicle/vehicle_test_context.h"
#include "support/temp_folder.h"

namespace platform {
namespace {

using test::VehicleTestContext;

class VehiclePrefab : public ::testing::TestWithParam<const char*> {};

// Every vehicle prefab loads, carries the package's parts and the three tagged colliders, and
// drives.
TEST_P(VehiclePrefab, LoadsWithItsPartsAndDrives) {
    VehicleTestContext ctx;
    registerRenderTypes();
    // The lamps' materials are read through the process's assets folder.
    scene::AssetsFolder::setCurrent(NY_ASSETS);
    Object* holder = ctx.world.createObject("Holder");
    holder->setActive(false);
    scene::SceneLoader loader(ctx.world, scene::AssetsFolder(NY_ASSETS));
    Object* car = loader.loadPrefab(std::string("prefabs/vehicles/") + GetParam(), holder);
    bool finished = loader.finish();
    for (const auto& e : loader.errors()) {
        ADD_FAILURE() << e.message;
    }
    ASSERT_TRUE(car && finished);
    car->setParent(nullptr);
    car->setPosition({0, 1, 0});
    ctx.car = car;
    ctx.createFloor();
    holder->setActive(true);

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

INSTANTIATE_TEST_SUITE_P(Vehicles, VehiclePrefab,
                         ::testing::Values("runner.json", "runner_sport.json", "runner_rally.json", "hauler.json",
                                           "hauler_monster.json"));

// The vehicles' meshes and palette are written by scripts/make-vehicle-meshes; a hand edit would be
// lost at its next run, so the committed files must be what it writes.
TEST(VehicleMeshes, CommittedFilesAreWhatTheScriptWrites) {
    namespace fs = std::filesystem;
    if (std::system("command -v python3 >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "python3 is not installed: scripts/make-vehicle-meshes cannot run here";
    }
    std::string script = (fs::path(NY_ASSETS).parent_path() / "scripts" / "make-vehicle-meshes").string();
    EXPECT_EQ(std::system(("python3 '" + script + "' --check '" + NY_ASSETS + "'").c_str()), 0);

    nytest::TempFolder folder;
    for (const char* part : {"meshes/vehicles", "textures/vehicles"}) {
        fs::create_directories(folder.path() / part);
        fs::copy(fs::path(NY_ASSETS) / part, folder.path() / part, fs::copy_options::recursive);
    }
    std::ofstream(folder.path() / "meshes/vehicles/runner_body.json", std::ios::app) << " ";
    EXPECT_NE(std::system(("python3 '" + script + "' --check '" + folder.str() + "' 2>/dev/null").c_str()), 0)
        << "a changed mesh is reported";
}

}  // namespace
}  // namespace platform
