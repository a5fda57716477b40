/*
 * Gives each test a world, a temporary data folder and a record of what was logged. SetUp points
 * the process-wide state, meaning the data path, the log and the static vehiclesInfo array, at
 * this fixture, and TearDown resets it for the next test. A derived fixture that overrides SetUp
 * has to call this one first.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/reference_program.h"
#include "economy/register_types.h"
#include "economy/save_load_vehicles_data.h"
#include "economy/vehicle_data.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/store/data_folder.h"

// A world with a data folder of its own, and the game's log lines ("File Not Found", ...) as
// they are written.
namespace recordstest {

using economy::SaveLoadVehiclesData;
using economy::VehicleData;

class RecordsWorld : public ::testing::Test {
protected:
    void SetUp() override {
        economy::registerEconomyTypes();
        platform::setPersistentDataPath(dir.path().string());
        SaveLoadVehiclesData::vehiclesInfo.clear();
        platform::log::setStderr(false);
        sink = platform::log::addSink([this](const platform::log::Line& line) {
            if (line.category == "game") {
                gameLines.push_back(line.message);
            } else if (line.level == platform::log::Level::Warn) {
                // Warnings of the game category do not arrive here, because the category is tested
                // first.
                warnings.push_back(line.message);
            }
        });
    }
    void TearDown() override {
        // The sink captures this fixture, so it must be gone before the fixture is destroyed.
        platform::log::removeSink(sink);
        platform::log::setStderr(true);
        platform::setPersistentDataPath("");
        SaveLoadVehiclesData::vehiclesInfo.clear();
    }

    std::filesystem::path saveFile() const { return dir / "vehiclesInfo.dat"; }

    // The vehicles under the parent, in child order.
    static std::vector<VehicleData*> vehiclesOf(const SaveLoadVehiclesData& saver) {
        std::vector<VehicleData*> out;
        platform::Object* parent = saver.VehiclesParent.get();
        for (int i = 0; parent && i < parent->childCount(); ++i) {
            // Adds one entry per child, so an index here is also the child's position.
            out.push_back(parent->child(i)->getComponent<VehicleData>());
        }
        return out;
    }

    reference::TempDir dir;
    platform::World world;
    std::vector<std::string> gameLines;
    std::vector<std::string> warnings;
    int sink = 0;
};

}  // namespace recordstest
