/*
 * Checks the menu's vehicle prefab against the gameplay vehicle prefabs, then runs one frame to
 * see the save component write its first file. Both tests instantiate the prefab into the
 * fixture's world and read the VehicleData children in child order, so a reordered prefab fails.
 * The second test relies on the fixture's new data folder: with no file there, the component
 * stores the prefab's own records.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "economy/vehicle_records_test_util.h"
#include "economy/vehicle_save_file.h"
#include "platform/scene/assets_folder.h"
#include "platform/scene/scene_files.h"

namespace {

using economy::SaveLoadVehiclesData;
using economy::VehicleData;

// The vehicles of the gameplay scene, in the order of the vehicle numbers.
const char* const kGameplayVehicles[] = {"runner", "runner_sport", "runner_rally", "hauler",
                                         "hauler_monster"};

std::string prefabName(const std::string& file) {
    std::ifstream in(std::string(NY_ASSETS) + "/prefabs/vehicles/" + file + ".json");
    // A document without that path gives an empty string, which the test's check on the name turns
    // into a failure.
    return nlohmann::json::parse(in, nullptr, false).value("/root/name"_json_pointer, std::string());
}

class MenuVehicles : public recordstest::RecordsWorld {
protected:
    void SetUp() override {
        RecordsWorld::SetUp();
        // The prefab is named by a path relative to the assets folder, so the folder is set before
        // any test calls instantiate().
        platform::scene::AssetsFolder::setCurrent(NY_ASSETS);
    }

    SaveLoadVehiclesData* instantiate() {
        platform::scene::SceneError error;
        platform::Object* root =
            platform::scene::instantiatePrefab(world, "prefabs/menu/vehicles.json", nullptr, &error);
        EXPECT_NE(root, nullptr) << error.text();
        return root ? root->getComponent<SaveLoadVehiclesData>() : nullptr;
    }
};

TEST_F(MenuVehicles, ThePrefabHoldsTheGameplayVehiclesInOrder) {
    SaveLoadVehiclesData* saver = instantiate();
    ASSERT_NE(saver, nullptr);
    EXPECT_EQ(saver->object().name(), "VehiclesParent");
    EXPECT_EQ(saver->VehiclesParent.get(), &saver->object());

    std::vector<VehicleData*> vehicles = vehiclesOf(*saver);
    ASSERT_EQ(vehicles.size(), std::size(kGameplayVehicles));
    // Starts below zero so that the free first vehicle passes the strict comparison: 0 > -1, and
    // from then on each price must exceed the one before.
    std::int32_t lastPrice = -1;
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
        const std::string name = prefabName(kGameplayVehicles[i]);
        SCOPED_TRACE(name);
        ASSERT_FALSE(name.empty());
        ASSERT_NE(vehicles[i], nullptr);
        EXPECT_EQ(vehicles[i]->object().name(), name);
        const economy::VehicleInfo& info = *vehicles[i]->info;
        EXPECT_EQ(info.VehicleName, name);
        // The first is free and unlocked; each later one costs more and starts locked.
        EXPECT_EQ(info.VehicleLocked, i > 0);
        EXPECT_GT(info.Price, lastPrice);
        EXPECT_EQ(i == 0, info.Price == 0);
        lastPrice = info.Price;
        for (std::size_t s = 0; s < std::size(economy::kVehicleStats); ++s) {
            SCOPED_TRACE(economy::kVehicleStatNames[s]);
            const auto& stat = info.*economy::kVehicleStats[s];
            ASSERT_NE(stat, nullptr);
            EXPECT_LE(0, stat->currentValue);
            // Strictly below the maximum, so each stat has something left to gain from an upgrade.
            EXPECT_LT(stat->currentValue, stat->maxValue);
            EXPECT_LE(stat->maxValue, 100);
            EXPECT_GT(stat->upgradePrice, 0);
            EXPECT_EQ(stat->currentUpgradeNo, 0);
            EXPECT_GT(stat->maxUpgradeNo, 0);
        }
        ASSERT_NE(info.nos, nullptr);
        ASSERT_NE(info.turbo, nullptr);
        EXPECT_FALSE(info.nos->isEquipt);
        EXPECT_FALSE(info.turbo->isEquipt);
        EXPECT_GT(info.nos->equiptPrice, 0);
        EXPECT_GT(info.turbo->equiptPrice, 0);
    }
}

TEST_F(MenuVehicles, TheFirstStartOfTheMenuWritesTheFile) {
    SaveLoadVehiclesData* saver = instantiate();
    ASSERT_NE(saver, nullptr);
    world.step(1.0f / 60.0f);
    // The exact list also proves that the frame saved once and logged no load.
    EXPECT_EQ(gameLines, (std::vector<std::string>{"File Not Found", "Data Saved"}));
    std::string why;
    auto stored = economy::loadSaveFile(saveFile(), &why);
    ASSERT_TRUE(stored) << why;
    std::vector<VehicleData*> vehicles = vehiclesOf(*saver);
    ASSERT_EQ(stored->size(), vehicles.size());
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
        // Compares values, since the stored records are new objects decoded from the file.
        EXPECT_TRUE(economy::sameValues((*stored)[i].get(), vehicles[i]->info.get()));
    }
}

}  // namespace
