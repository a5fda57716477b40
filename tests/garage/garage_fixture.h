/*
 * Builds a small menu scene in code and drives it frame by frame, so garage tests need no scene
 * files. A test calls open() with its records and cash; that registers build() as the scene's
 * builder, loads the scene, runs the frame in which the records load and then shows the garage
 * screen. From there the test acts through tap(), openPanel() and press(), and reads the result
 * from the live record, the cash, the log or the save file. Saves go to a temporary folder, and
 * the static record list is cleared before and after a test, because it outlives the world.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/economy_manager.h"
#include "economy/register_types.h"
#include "economy/save_load_vehicles_data.h"
#include "economy/vehicle_data.h"
#include "economy/vehicle_save_file.h"
#include "garage/register_types.h"
#include "garage/upgrade_dialogue.h"
#include "garage/vehicle_detail.h"
#include "garage/vehicle_selection.h"
#include "garage/vehicle_unlock.h"
#include "garage/vehicle_upgrade.h"
#include "menus/selection_manager.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/store/data_folder.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "support/game_log.h"
#include "support/temp_folder.h"
#include "widgets/i_bar.h"

namespace garagetest {

constexpr float kFrame = 1.0f / 60.0f;

using economy::UpgradalbeVehicleValue;
using economy::VehicleInfo;
using garage::VehicleUpgrade;

// Makes a new object on each call, so no two stats of a record share a value. currentUpgradeNo is
// not set here and keeps its default.
inline std::shared_ptr<UpgradalbeVehicleValue> stat(int current, int max, int price, int steps) {
    auto s = std::make_shared<UpgradalbeVehicleValue>();
    s->currentValue = current;
    s->maxValue = max;
    s->upgradePrice = price;
    s->maxUpgradeNo = steps;
    return s;
}

// A record with every stat at 40 of 100 in four steps of 500, equipment at 1000.
inline std::shared_ptr<VehicleInfo> record(const std::string& name, int price, bool locked) {
    auto info = std::make_shared<VehicleInfo>();
    info->VehicleName = name;
    for (auto member : economy::kVehicleStats) {
        (*info).*member = stat(40, 100, 500, 4);
    }
    // nos and turbo get separate objects, so equipping one leaves the other as it was.
    info->nos =
        std::make_shared<economy::EquipteableVehicleValue>(economy::EquipteableVehicleValue{1000, false});
    info->turbo =
        std::make_shared<economy::EquipteableVehicleValue>(economy::EquipteableVehicleValue{1000, false});
    info->Price = price;
    info->VehicleLocked = locked;
    return info;
}

// The menu scene's garage built in code: the vehicles with their save component, the screen with
// its arrows, lock, buy button, detail panel, dialogs and an upgrade panel with one button per
// upgrade type, and a level list screen that the garage moves on to.
class Garage : public ::testing::Test {
protected:
    void SetUp() override {
        economy::registerEconomyTypes();
        garage::registerGarageTypes();
        // Points the data folder at the temporary one before a scene exists, so the first load and
        // save already happen there.
        platform::setPersistentDataPath(dir.str());
        economy::SaveLoadVehiclesData::vehiclesInfo.clear();
    }
    void TearDown() override {
        platform::setPersistentDataPath("");
        economy::SaveLoadVehiclesData::vehiclesInfo.clear();
    }

    // Loads the scene with these records and cash, runs its first frame (the records load) and
    // opens the garage screen.
    // A save file of an earlier open is removed first, so the scene's records are what loads.
    void open(std::vector<std::shared_ptr<VehicleInfo>> records, int cash) {
        std::filesystem::remove(dir / "vehiclesInfo.dat");
        // The cash is stored before the scene loads, so it is already there when build() creates
        // the EconomyManager.
        platform::prefs(world).setInt("Cash", cash);
        // The builder keeps its own copy of the list, since it may run again after open() has
        // returned. Only the pointers are copied: a reload gets the same record objects, with the
        // changes made to them so far.
        world.registerScene("Selection", [this, records](platform::World& w, std::string&) {
            build(w, records);
            return true;
        });
        // A failed ASSERT leaves only open(), not the test that called it; the test then runs on
        // with the members as they were.
        ASSERT_TRUE(world.loadSceneNow("Selection"));
        world.step(kFrame);
        // The screen is shown only after the first frame, when the records are loaded; the step
        // after it gives the opened screen a frame of its own.
        menu->ShowVehicleSelection();
        world.step(kFrame);
    }

    void build(platform::World& w, const std::vector<std::shared_ptr<VehicleInfo>>& records) {
        // A second load would otherwise append to the old buttons, and press() would reach
        // pointers from the earlier scene.
        upgrades.clear();
        w.createObjectWith<economy::EconomyManager>("EconomyManager");
        menu = w.createObjectWith<menus::SelectionManager>("SelectionManager");
        levelList = w.createObject("LevelList");
        levelList->setActive(false);
        menu->levelSelection = levelList;

        auto* saver = w.createObjectWith<economy::SaveLoadVehiclesData>("VehiclesParent");
        // The saver is its own vehicles' parent: the loop below creates the vehicles as children
        // of this object, in the order of the records.
        saver->VehiclesParent = &saver->object();

        platform::Object* screen = w.createObject("Garage");
        // The screen stays inactive while its parts are created and wired; open() shows it once
        // that is done.
        screen->setActive(false);
        menu->vehicleSelection = screen;
        selection = screen->addComponent<garage::VehicleSelection>();
        unlock = screen->addComponent<garage::VehicleUnlock>();
        selection->selectionManager = menu;
        for (const auto& info : records) {
            // The name is optional; a record without one gets an object called "?".
            auto* data =
                w.createObjectWith<economy::VehicleData>(info->VehicleName.value_or("?"), &saver->object());
            data->info = info;
            selection->Vehicles.push_back(&data->object());
        }
        selection->leftButton = w.createObject("Left", screen);
        selection->rightButton = w.createObject("Right", screen);
        selection->lockImage = w.createObject("Lock", screen);
        selection->buyButton = w.createObject("Buy", screen);
        unlock->UnlockVehicleConfirmationDialogue = hidden(w, "Confirm", screen);
        unlock->InsufficentCashDialogue = hidden(w, "NoCash", screen);
        unlock->NotSavedDialogue = hidden(w, "NotSaved", screen);

        detail = w.createObjectWith<garage::VehicleDetail>("Detail", screen);
        selection->vehicleDetail = detail;
        detail->VehicleNameText = label(w, "Name", &detail->object());
        detail->VehiclePriceText = label(w, "Price", &detail->object());
        detail->speedBar = bar(w, "Speed", &detail->object());
        detail->brakeBar = bar(w, "Brake", &detail->object());

        platform::Object* upgradeButton = w.createObject("UpgradeButton", screen);
        selection->upgradeButton = upgradeButton;
        // The opener sits on the button and the panel is a child of the screen, so hiding the
        // panel does not switch off the component that shows it.
        auto* opener = upgradeButton->addComponent<garage::UpgradeDialogue>();
        selection->upgradeDialogue = opener;
        panel = hidden(w, "UpgradePanel", screen);
        opener->dialogue = panel;
        // The buttons are added in the order of the enum values, and press() uses the value as an
        // index. This holds only while Speed is 0 and the values up to Turbo have no gaps.
        for (int type = VehicleUpgrade::Speed; type <= VehicleUpgrade::Turbo; ++type) {
            platform::Object* b = w.createObject("Upgrade" + std::to_string(type), panel);
            b->addComponent<platform::Button>();
            auto* upgrade = b->addComponent<VehicleUpgrade>();
            upgrade->upgradeType = static_cast<VehicleUpgrade::UpgradeType>(type);
            upgrade->vehicleSelection = selection;
            upgrade->upgradePriceText = label(w, "Price", b);
            upgrade->upgradeInfoText = label(w, "Info", b);
            upgrades.push_back(upgrade);
        }
    }

    static platform::Object* hidden(platform::World& w, const char* name, platform::Object* parent) {
        platform::Object* o = w.createObject(name, parent);
        o->setActive(false);
        return o;
    }
    static platform::Label* label(platform::World& w, const char* name, platform::Object* parent) {
        return w.createObjectWith<platform::Label>(name, parent);
    }
    // A double bar needs both child objects, one for the current value and one for the maximum.
    static widgets::iBar* bar(platform::World& w, const char* name, platform::Object* parent) {
        auto* b = w.createObjectWith<widgets::iBar>(name, parent);
        b->Bars = widgets::iBar::Doubble;
        b->currentBar = w.createObject("Current", &b->object());
        b->maxBar = w.createObject("Max", &b->object());
        return b;
    }

    // Opens the upgrade panel and lets its buttons reach their start.
    void openPanel() {
        selection->upgradeDialogue->ShowDialogue();
        world.step(kFrame);
    }
    // Presses an upgrade panel button as the player would.
    void press(VehicleUpgrade::UpgradeType type) {
        // The index is not checked, so open() must have filled the list. build() does not set
        // m_Button either; call openPanel() first to give the buttons a frame with the panel open.
        upgrades[static_cast<std::size_t>(type)]->m_Button->Press();
    }
    // Holds the key for one frame and leaves it up for another, so two taps in a row count as two
    // presses and not as one long one.
    void tap(platform::Key key) {
        world.input().press(key);
        world.step(kFrame);
        world.input().release(key);
        world.step(kFrame);
    }

    int cash() const { return economy::EconomyManager::Instance()->Earning; }
    // Returns the live record of the vehicle selected at the time of the call. Call it again after
    // switching vehicles, as an earlier reference stays with the earlier record.
    const VehicleInfo& shown() const { return *selection->vehicleData->info; }
    static bool active(const platform::Ref<platform::Object>& o) { return o && o->activeSelf(); }
    // Counts log lines, including the save made in the first frame when no file is found. Compare
    // the counts before and after an action instead of expecting zero.
    int saves() const {
        return static_cast<int>(std::count(gameLines.begin(), gameLines.end(), "Data Saved"));
    }
    // The records as the save file holds them now.
    economy::VehicleInfoArray saved() const {
        std::string why;
        auto loaded = economy::loadSaveFile(dir / "vehiclesInfo.dat", &why);
        // ASSERT cannot be used in a function that returns a value, so a failed load is reported
        // here and an empty list goes back to the test.
        EXPECT_TRUE(loaded) << why;
        return loaded ? *loaded : economy::VehicleInfoArray{};
    }

    // Declared before the world, so the folder is destroyed after it.
    nytest::TempFolder dir;
    platform::World world;
    // The world owns the objects behind these pointers. They are null until open() runs, and
    // build() sets them anew on each load.
    menus::SelectionManager* menu = nullptr;
    platform::Object* levelList = nullptr;
    garage::VehicleSelection* selection = nullptr;
    garage::VehicleUnlock* unlock = nullptr;
    garage::VehicleDetail* detail = nullptr;
    platform::Object* panel = nullptr;
    std::vector<VehicleUpgrade*> upgrades;
    nytest::GameLog gameLog;
    // A reference into gameLog, which must therefore be declared before it.
    std::vector<std::string>& gameLines = gameLog.lines;
};

}  // namespace garagetest
