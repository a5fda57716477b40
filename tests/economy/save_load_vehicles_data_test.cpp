/*
 * Checks how vehicle records travel between a scene and the save file. startMenu builds a parent
 * object with the save component and one child per vehicle, then runs one frame, in which the
 * component loads the file into the vehicles by position or, when there is no file, writes the
 * scene's records out. The tests compare the records the scene gave, those the vehicles now hold
 * and those read back from disk. The captured game lines tell which path ran, and the warnings
 * tell what was refused.
 */
#include "economy/save_load_vehicles_data.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "economy/vehicle_records_test_util.h"
#include "economy/vehicle_samples.h"
#include "economy/vehicle_save_file.h"

namespace {

using economy::SaveLoadVehiclesData;
using economy::VehicleData;
using economy::VehicleInfo;
using economy::VehicleInfoArray;
using platform::World;

constexpr float kFrame = 1.0f / 60.0f;

// Lets a test write the expected log as literals; lines({}) stands for no output at all.
std::vector<std::string> lines(std::initializer_list<const char*> texts) {
    return {texts.begin(), texts.end()};
}

// Records unlike the scene's, so a test can tell which one a vehicle holds.
VehicleInfoArray storedRecords(int count) {
    // The second argument runs from 50 here and from 1 in startMenu, so the third stored record is
    // "Stored 3" with 52 against "Scene 3" with 3.
    VehicleInfoArray out;
    for (int i = 0; i < count; ++i) {
        out.push_back(samples::vehicle("Stored " + std::to_string(i + 1), 50 + i));
    }
    return out;
}

// Adds a menu scene and a file reader to the shared fixture. sceneRecords keeps the very pointers
// handed to the scene, so a test can tell by identity whether a vehicle still holds its scene
// record or was given a loaded one.
class VehicleRecords : public recordstest::RecordsWorld {
protected:
    // Loads a menu scene whose VehiclesParent holds `count` vehicles with fresh scene records, and
    // runs its first frame, where the save component loads.
    SaveLoadVehiclesData* startMenu(int count) {
        // Made anew on each call, so that purchases from an earlier start in the same test cannot
        // show up as scene data.
        sceneRecords = VehicleInfoArray();
        for (int i = 0; i < count; ++i) {
            sceneRecords.push_back(samples::vehicle("Scene " + std::to_string(i + 1), i + 1));
        }
        // The callback reads sceneRecords when the scene loads, so the array must be filled before
        // loadSceneNow is called.
        world.registerScene("Selection", [this](World& w, std::string&) {
            auto* saver = w.createObjectWith<SaveLoadVehiclesData>("VehiclesParent");
            saver->VehiclesParent = &saver->object();
            for (std::size_t i = 0; i < sceneRecords.size(); ++i) {
                auto* data = w.createObjectWith<VehicleData>(*sceneRecords[i]->VehicleName, &saver->object());
                // Shares the record and does not copy it; the identity checks in the tests rest on
                // this.
                data->info = sceneRecords[i];
            }
            return true;
        });
        EXPECT_TRUE(world.loadSceneNow("Selection"));
        world.step(kFrame);
        auto* saver = world.findFirst<SaveLoadVehiclesData>();
        // Collected again on each start, because the pointers from an earlier start belong to the
        // scene that this one replaced.
        vehicles = vehiclesOf(*saver);
        return saver;
    }

    // Reads the file back independently of the component. A failed read is reported with its
    // reason and gives an empty array, since gtest's ASSERT macros cannot be used in a function
    // that returns a value.
    VehicleInfoArray fileRecords() {
        std::string why;
        auto loaded = economy::loadSaveFile(saveFile(), &why);
        EXPECT_TRUE(loaded) << why;
        return loaded ? *loaded : VehicleInfoArray{};
    }

    VehicleInfoArray sceneRecords;
    std::vector<VehicleData*> vehicles;
};

TEST_F(VehicleRecords, TheFirstStartCreatesTheFileFromTheSceneRecords) {
    startMenu(5);
    // A missing file is reported and then created within the same first frame, without any
    // purchase.
    EXPECT_EQ(gameLines, lines({"File Not Found", "Data Saved"}));
    EXPECT_TRUE(economy::sameValues(fileRecords(), sceneRecords));
    // The array holds the vehicles' own records.
    ASSERT_EQ(SaveLoadVehiclesData::vehiclesInfo.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(SaveLoadVehiclesData::vehiclesInfo[i], vehicles[i]->info);
        EXPECT_EQ(vehicles[i]->info, sceneRecords[i]);
    }
}

TEST_F(VehicleRecords, EachStartLoadsTheStoredRecordsByPositionAndWritesNothing) {
    // The stored names run the other way: the match is by position only.
    VehicleInfoArray stored = storedRecords(5);
    std::reverse(stored.begin(), stored.end());
    ASSERT_EQ(economy::saveSaveFile(saveFile(), stored), std::nullopt);
    // Kept to compare with the file after the start, so that a load which also rewrote it with
    // other content would be noticed.
    const std::string bytes = reference::readFile(saveFile());

    startMenu(5);
    EXPECT_EQ(gameLines, lines({"Data Load"}));
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(economy::sameValues(vehicles[i]->info.get(), stored[i].get()));
        EXPECT_EQ(vehicles[i]->info, SaveLoadVehiclesData::vehiclesInfo[i]);
    }
    EXPECT_EQ(reference::readFile(saveFile()), bytes);

    // A change through the array is the vehicle's record.
    SaveLoadVehiclesData::vehiclesInfo[2]->Price = 77;
    EXPECT_EQ(vehicles[2]->info->Price, 77);
}

TEST_F(VehicleRecords, CountsThatDifferKeepTheSceneRecordsBeyondTheFileAndTheNextSaveWritesAll) {
    // In order: a file shorter than the scene, where the sixth vehicle keeps its scene record; a
    // longer one, where two records have no vehicle; an empty one; and one of equal length.
    struct Case {
        int stored;
        int vehicles;
    } cases[] = {{5, 6}, {7, 5}, {0, 3}, {5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " stored, " + std::to_string(c.vehicles) + " vehicles");
        gameLines.clear();
        VehicleInfoArray stored = storedRecords(c.stored);
        ASSERT_EQ(economy::saveSaveFile(saveFile(), stored), std::nullopt);

        startMenu(c.vehicles);
        EXPECT_EQ(gameLines, lines({"Data Load"}));
        for (int i = 0; i < c.vehicles; ++i) {
            SCOPED_TRACE(i);
            if (i < c.stored) {
                EXPECT_TRUE(economy::sameValues(vehicles[i]->info.get(), stored[i].get()));
            } else {
                EXPECT_EQ(vehicles[i]->info, sceneRecords[i]);
            }
        }

        // Buying the last vehicle writes every vehicle, and only those.
        vehicles.back()->UnlockVehicle();
        EXPECT_EQ(gameLines.back(), "Data Saved");
        // With 7 stored and 5 vehicles the file shrinks to 5 records, because a save is built from
        // the vehicles present and does not merge with what the file held.
        VehicleInfoArray written = fileRecords();
        ASSERT_EQ(written.size(), static_cast<std::size_t>(c.vehicles));
        for (int i = 0; i < c.vehicles; ++i) {
            EXPECT_TRUE(economy::sameValues(written[i].get(), vehicles[i]->info.get()));
        }
        EXPECT_FALSE(written.back()->VehicleLocked);
    }
}

TEST_F(VehicleRecords, PurchasesUpgradesAndEquipmentSurviveARestart) {
    startMenu(5);
    ASSERT_TRUE(vehicles[2]->info->VehicleLocked);
    vehicles[2]->UnlockVehicle();
    auto& speed = *vehicles[1]->info->speedValue;
    // In field order: current 40, maximum 100, price 500, upgrade 0 of 4. Each step adds an equal
    // share of what remains: (100 - 40) / (4 - 0) = 15 gives 55, then (100 - 55) / (4 - 1) = 15
    // gives 70.
    speed = {40, 100, 500, 0, 4};
    for (int step = 0; step < 2; ++step) {
        speed.currentValue +=
            (speed.maxValue - speed.currentValue) / (speed.maxUpgradeNo - speed.currentUpgradeNo);
        ++speed.currentUpgradeNo;
        vehicles[1]->Save();
    }
    vehicles[4]->info->nos->isEquipt = true;
    vehicles[4]->Save();
    // One save from the first start, one from the unlock, two from the upgrade steps and one from
    // the equipment make five.
    EXPECT_EQ(std::count(gameLines.begin(), gameLines.end(), "Data Saved"), 5);

    // A new launch: the scene gives its records again, and the file replaces them.
    SaveLoadVehiclesData::vehiclesInfo.clear();
    gameLines.clear();
    startMenu(5);
    EXPECT_EQ(gameLines, lines({"Data Load"}));
    EXPECT_FALSE(vehicles[2]->info->VehicleLocked);
    EXPECT_EQ(vehicles[1]->info->speedValue->currentUpgradeNo, 2);
    EXPECT_EQ(vehicles[1]->info->speedValue->currentValue, 70);
    EXPECT_TRUE(vehicles[4]->info->nos->isEquipt);
    // An untouched vehicle loads the record it was saved with, in place of the scene's own.
    EXPECT_TRUE(economy::sameValues(vehicles[0]->info.get(), sceneRecords[0].get()));
    EXPECT_NE(vehicles[0]->info, sceneRecords[0]);
}

TEST_F(VehicleRecords, AFileThatCannotBeReadIsSetAsideAndTheSceneRecordsStay) {
    // The cut and damaged cases below are made from this valid encoding, so they differ from a
    // readable file only in the damage.
    const std::string good = economy::encodeVehicles(storedRecords(5));
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"cut in half", good.substr(0, good.size() / 2)},
        {"one byte short", good.substr(0, good.size() - 1)},
        {"header only", good.substr(0, 17)},
        {"not an object stream", "these are not the records you are looking for"},
        {"damaged in the middle",
         [&] {
             // Overwrites eight bytes from a third of the way in and keeps the length, so the
             // damage cannot be noticed by size alone.
             std::string b = good;
             for (std::size_t i = b.size() / 3; i < b.size() / 3 + 8; ++i) {
                 b[i] = '\xff';
             }
             return b;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gameLines.clear();
        warnings.clear();
        // Written as raw bytes, since the save function would encode a valid file.
        reference::writeFile(saveFile(), c.bytes);

        startMenu(5);
        // Neither a load nor a save is logged. An unreadable file must not be treated like a
        // missing one, which would write the scene's records at once.
        EXPECT_EQ(gameLines, lines({}));
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(vehicles[i]->info, sceneRecords[i]);
        }
        // The unreadable file is kept, under the name the log gives, before any save can replace it.
        ASSERT_FALSE(warnings.empty());
        const std::string& warning = warnings.back();
        const std::string marker = "set aside as ";
        std::size_t at = warning.find(marker);
        ASSERT_NE(at, std::string::npos) << warning;
        // Cuts out the word between the marker and the next space, so this works only while the
        // file name holds no space.
        std::string aside =
            warning.substr(at + marker.size(), warning.find(' ', at + marker.size()) - at - marker.size());
        EXPECT_EQ(aside.rfind("vehiclesInfo.dat.damaged-", 0), 0u) << warning;
        EXPECT_NE(warning.find("not a vehicle save file"), std::string::npos) << warning;
        // The file is moved and not copied: its old path is free, and its bytes are unchanged
        // under the new name.
        EXPECT_FALSE(std::filesystem::exists(saveFile()));
        EXPECT_EQ(reference::readFile(std::filesystem::path(saveFile()).parent_path() / aside), c.bytes);

        vehicles[0]->Save();
        EXPECT_EQ(gameLines, lines({"Data Saved"}));
        EXPECT_TRUE(economy::sameValues(fileRecords(), sceneRecords));
    }
}

TEST_F(VehicleRecords, ANullStoredRecordKeepsTheVehiclesSceneRecord) {
    VehicleInfoArray stored = storedRecords(3);
    // The null sits in the middle to show that it keeps its slot, so the record after it still
    // reaches the third vehicle.
    stored[1] = nullptr;
    ASSERT_EQ(economy::saveSaveFile(saveFile(), stored), std::nullopt);
    startMenu(3);
    EXPECT_EQ(gameLines, lines({"Data Load"}));
    EXPECT_TRUE(economy::sameValues(vehicles[0]->info.get(), stored[0].get()));
    EXPECT_EQ(vehicles[1]->info, sceneRecords[1]);
    EXPECT_TRUE(economy::sameValues(vehicles[2]->info.get(), stored[2].get()));
    // This save puts the vehicle's own record into the slot that held null.
    vehicles[1]->Save();
    EXPECT_TRUE(economy::sameValues(fileRecords()[1].get(), sceneRecords[1].get()));
}

TEST_F(VehicleRecords, NothingIsWrittenWithoutADataFolderOrAVehiclesParent) {
    platform::setPersistentDataPath("");
    startMenu(2);
    EXPECT_EQ(gameLines, lines({}));
    vehicles[0]->UnlockVehicle();
    EXPECT_EQ(gameLines, lines({}));
    // The unlock takes effect in memory even though it could not be stored.
    EXPECT_FALSE(vehicles[0]->info->VehicleLocked);
    EXPECT_EQ(warnings.size(), 2u);

    // A save component without its vehicles would write an empty file over every record.
    platform::setPersistentDataPath(dir.path().string());
    ASSERT_EQ(economy::saveSaveFile(saveFile(), storedRecords(2)), std::nullopt);
    const std::string bytes = reference::readFile(saveFile());
    // VehiclesParent is left unset here, unlike in startMenu.
    auto* lone = world.createObjectWith<SaveLoadVehiclesData>("Lone");
    lone->Save();
    // A vehicle whose parent has no save component saves nothing.
    auto* stray = world.createObjectWith<VehicleData>("Stray");
    stray->Save();
    stray->UnlockVehicle();
    EXPECT_EQ(gameLines, lines({}));
    EXPECT_EQ(reference::readFile(saveFile()), bytes);
    // Three more than before, one for each refused call: the lone component's save, the stray
    // vehicle's save and its unlock.
    EXPECT_EQ(warnings.size(), 5u);
}

std::vector<std::string> fieldNames(const std::vector<platform::FieldInfo>& fields) {
    std::vector<std::string> out;
    for (const platform::FieldInfo& f : fields) {
        out.push_back(f.name);
    }
    return out;
}

// Scenes address these fields by name, so the spellings, suspentionValue and isEquipt among them,
// are part of the data format. Renaming a field here means changing the scenes that set it.
TEST(VehicleRecordFields, ScenesSetTheRecordsByTheirFieldNamesInOrder) {
    using V = std::vector<std::string>;
    EXPECT_EQ(fieldNames(platform::describe<VehicleInfo>().fields),
              (V{"VehicleName", "speedValue", "accelerationValue", "brakeValue", "handlingValue",
                 "topspeedValue", "suspentionValue", "engineValue", "turboValue", "nos", "turbo", "Price",
                 "VehicleLocked", "UpgradeNo", "UpgradePrice"}));
    EXPECT_EQ(fieldNames(platform::describe<economy::UpgradalbeVehicleValue>().fields),
              (V{"currentValue", "maxValue", "upgradePrice", "currentUpgradeNo", "maxUpgradeNo"}));
    EXPECT_EQ(fieldNames(platform::describe<economy::EquipteableVehicleValue>().fields),
              (V{"equiptPrice", "isEquipt"}));
    EXPECT_EQ(fieldNames(VehicleData::reflect().fields_), (V{"VehicleDetailImage", "info"}));
    EXPECT_EQ(fieldNames(SaveLoadVehiclesData::reflect().fields_), (V{"VehiclesParent"}));

    // The name is set through reflection like any string; a record without one gets it.
    VehicleInfo info;
    const platform::FieldInfo& name = platform::describe<VehicleInfo>().fields[0];
    // The name can be absent, and startMenu dereferences it to read it, yet the field reports the
    // plain String kind. Access therefore has to put a string in place before it returns the
    // pointer that is written through next.
    EXPECT_EQ(name.type->kind, platform::Kind::String);
    *static_cast<std::string*>(name.access(&info)) = "Runner";
    EXPECT_EQ(info.VehicleName, "Runner");
}

}  // namespace
