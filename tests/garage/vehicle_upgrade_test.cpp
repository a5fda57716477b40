/*
 * Presses the upgrade buttons and checks that the record, the cash, the texts and the save file
 * change together, or that a refusal leaves them alone. Stats rise in paid steps up to a maximum,
 * while equipment is fitted once. The tests keep their pointer to a record after passing it to
 * open() and see the garage's changes through it; saved() gives the view from the file. The panel
 * is opened before a press, and opened again after another vehicle comes on show, because its
 * buttons work on the record they were last given.
 */
#include "garage/vehicle_upgrade.h"

#include <gtest/gtest.h>

#include "garage_fixture.h"

namespace {

using garage::VehicleUpgrade;
using garagetest::Garage;
using garagetest::record;
using garagetest::stat;

// These lines are compared whole, spelling included, so a change of wording in the game has to be
// repeated here.
constexpr const char* kFullyUpgraded = "Your Vehicle is fully upgrade for this component";
constexpr const char* kNoCashForStep = "You don't have enough earning to upgrade this component";
constexpr const char* kFitted = "Your Vehicle is Equipt with this equipment";
constexpr const char* kNoCashForEquipment = "You don't have enough earning to equipt this component";

TEST_F(Garage, StatStepsShareTheDistanceLeftAndLandOnTheMaximum) {
    struct Case {
        int current;
        int steps;
        int cash;
        std::vector<int> values;
    };
    // Each step adds the distance left divided by the steps left, in whole numbers. From 50 with
    // three steps that is 50 / 3 = 16, giving 66, then 34 / 2 = 17, giving 83, then 17 / 1, giving
    // 100. Sharing out the remainder anew each time makes the last step land on the maximum.
    const Case cases[] = {
        {40, 4, 2000, {55, 70, 85, 100}},
        {50, 3, 1500, {66, 83, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        auto info = record("One", 0, false);
        // The arguments are the current value, the maximum, the price of a step and the number of
        // steps.
        info->speedValue = stat(c.current, 100, 500, c.steps);
        open({info}, c.cash);
        openPanel();
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            press(VehicleUpgrade::Speed);
            EXPECT_EQ(info->speedValue->currentValue, c.values[i]);
            EXPECT_EQ(cash(), c.cash - 500 * static_cast<int>(i + 1));
            EXPECT_EQ(upgrades[VehicleUpgrade::Speed]->upgradeInfoText->text, std::to_string(i + 1));
            EXPECT_EQ(upgrades[VehicleUpgrade::Speed]->upgradePriceText->text, "500");
            EXPECT_FLOAT_EQ(detail->speedBar->CurrentValue(), static_cast<float>(c.values[i]));
            // Every step reaches the save file at once.
            EXPECT_EQ(saved()[0]->speedValue->currentValue, c.values[i]);
            EXPECT_EQ(saved()[0]->speedValue->currentUpgradeNo, static_cast<int>(i + 1));
        }
        // The cash of each case covers its steps exactly: four at 500 use up 2000, three use up
        // 1500.
        EXPECT_EQ(cash(), 0);
        // Pays for one more step, so the refusal that follows comes from the finished stat and not
        // from the cash.
        economy::EconomyManager::Instance()->AddEarning(500);
        gameLines.clear();
        press(VehicleUpgrade::Speed);
        EXPECT_EQ(gameLines, std::vector<std::string>{kFullyUpgraded});
        EXPECT_EQ(cash(), 500);
        EXPECT_EQ(info->speedValue->currentValue, 100);
    }
}

TEST_F(Garage, EveryStatTypeWorksOnItsOwnStat) {
    auto info = record("One", 0, false);
    open({info}, 100000);
    openPanel();
    // Pairs each button type with a pointer to the record member it must change, so one loop can
    // examine that stat and, through kVehicleStats, the others as well.
    const std::pair<VehicleUpgrade::UpgradeType,
                    std::shared_ptr<economy::UpgradalbeVehicleValue> economy::VehicleInfo::*>
        types[] = {
            {VehicleUpgrade::Speed, &economy::VehicleInfo::speedValue},
            {VehicleUpgrade::Brake, &economy::VehicleInfo::brakeValue},
            {VehicleUpgrade::Handling, &economy::VehicleInfo::handlingValue},
            {VehicleUpgrade::Acceleration, &economy::VehicleInfo::accelerationValue},
            {VehicleUpgrade::TopSpeed, &economy::VehicleInfo::topspeedValue},
        };
    for (auto [type, member] : types) {
        SCOPED_TRACE(static_cast<int>(type));
        press(type);
        // Exactly this stat took a step; suspension, engine and turbo have no button.
        for (auto other : economy::kVehicleStats) {
            // The stepped stat is set back to 0 after this loop; without that, the next round
            // would find a second stat at 1.
            EXPECT_EQ(((*info).*other)->currentUpgradeNo, other == member ? 1 : 0);
        }
        ((*info).*member)->currentUpgradeNo = 0;
    }
    EXPECT_EQ(cash(), 100000 - 5 * 500);
}

TEST_F(Garage, RefusalsChangeNothingAndLogTheirLine) {
    auto info = record("One", 0, false);
    // One short of the 500 for a step, and well short of the 1000 for the equipment.
    open({info}, 499);
    openPanel();
    // Opening the garage and its panel may log lines of its own; they are dropped so the list can
    // be compared exactly.
    gameLines.clear();
    press(VehicleUpgrade::Brake);
    press(VehicleUpgrade::NOS);
    // Nothing saved either: the refusal lines are the only ones.
    EXPECT_EQ(gameLines, (std::vector<std::string>{kNoCashForStep, kNoCashForEquipment}));
    EXPECT_EQ(cash(), 499);
    EXPECT_EQ(info->brakeValue->currentValue, 40);
    EXPECT_EQ(info->brakeValue->currentUpgradeNo, 0);
    EXPECT_FALSE(info->nos->isEquipt);

    // A balance equal to the price is enough.
    economy::EconomyManager::Instance()->AddEarning(1);
    // Now 499 + 1 = 500 meets the price exactly: the cash drops to 0 and the brake value rises by
    // 15, from 40 to 55.
    press(VehicleUpgrade::Brake);
    EXPECT_EQ(cash(), 0);
    EXPECT_EQ(info->brakeValue->currentValue, 55);
}

TEST_F(Garage, EquipmentIsFittedOnce) {
    for (auto type : {VehicleUpgrade::NOS, VehicleUpgrade::Turbo}) {
        SCOPED_TRACE(static_cast<int>(type));
        auto info = record("One", 0, false);
        open({info}, 1000);
        openPanel();
        // The buttons are stored at the position given by their type's number, so the enum value
        // serves as the index.
        VehicleUpgrade* button = upgrades[static_cast<std::size_t>(type)];
        EXPECT_EQ(button->upgradeInfoText->text, "Off");
        EXPECT_EQ(button->upgradePriceText->text, "1000");
        press(type);
        const economy::EquipteableVehicleValue& fitted =
            type == VehicleUpgrade::NOS ? *info->nos : *info->turbo;
        // The piece that was not pressed is checked too, as both kinds share the same price and
        // texts and a mix-up would not show there.
        const economy::EquipteableVehicleValue& other =
            type == VehicleUpgrade::NOS ? *info->turbo : *info->nos;
        EXPECT_TRUE(fitted.isEquipt);
        EXPECT_FALSE(other.isEquipt);
        EXPECT_EQ(cash(), 0);
        EXPECT_EQ(button->upgradeInfoText->text, "On");
        EXPECT_TRUE(type == VehicleUpgrade::NOS ? saved()[0]->nos->isEquipt : saved()[0]->turbo->isEquipt);

        // Enough to pay a second time, so only the fitted state can be what refuses the press.
        economy::EconomyManager::Instance()->AddEarning(1000);
        gameLines.clear();
        press(type);
        EXPECT_EQ(gameLines, std::vector<std::string>{kFitted});
        EXPECT_EQ(cash(), 1000);
    }
}

TEST_F(Garage, ThePanelFollowsTheVehicleOnShow) {
    auto one = record("One", 0, false);
    auto two = record("Two", 0, false);
    two->speedValue = stat(10, 50, 300, 2);
    open({one, two}, 1000);

    openPanel();
    EXPECT_EQ(upgrades[VehicleUpgrade::Speed]->upgradePriceText->text, "500");
    // An open panel blocks the arrows, so it has to be hidden before the step to the second
    // vehicle. Opening it again gives the buttons the new record.
    selection->upgradeDialogue->HideDialogue();
    selection->RightArrowButtonFunction();
    openPanel();
    EXPECT_EQ(upgrades[VehicleUpgrade::Speed]->vehicleInfo, two);
    EXPECT_EQ(upgrades[VehicleUpgrade::Speed]->upgradePriceText->text, "300");

    press(VehicleUpgrade::Speed);
    // Two steps share a distance of 40, so the first adds 20 to 10. The price of 300 is the second
    // vehicle's own: 1000 - 300 = 700.
    EXPECT_EQ(two->speedValue->currentValue, 30);
    EXPECT_EQ(one->speedValue->currentValue, 40);
    EXPECT_EQ(cash(), 700);
    EXPECT_EQ(saved()[1]->speedValue->currentValue, 30);
}

TEST_F(Garage, AStatMissingFromTheRecordLeavesItsButtonIdle) {
    auto info = record("One", 0, false);
    // One missing stat and one missing piece of equipment, so both kinds of button meet a null
    // pointer.
    info->speedValue = nullptr;
    info->nos = nullptr;
    open({info}, 5000);
    openPanel();
    const int savesBefore = saves();
    press(VehicleUpgrade::Speed);
    press(VehicleUpgrade::NOS);
    EXPECT_EQ(cash(), 5000);
    EXPECT_EQ(saves(), savesBefore);
    EXPECT_EQ(upgrades[VehicleUpgrade::Speed]->upgradePriceText->text, "");

    // A stat that is present still works on the same panel, at 5000 - 500 = 4500: a gap in the
    // record idles only its own button.
    press(VehicleUpgrade::Handling);
    EXPECT_EQ(cash(), 4500);
}

// A vehicle the player has not bought shows no upgrade button, and a press that reaches its
// panel's buttons anyway (a script, a binding) takes no cash and changes nothing.
TEST_F(Garage, LockedVehiclesAreNotUpgraded) {
    auto owned = record("Owned", 0, false);
    auto locked = record("Locked", 1000, true);
    open({owned, locked}, 5000);
    EXPECT_TRUE(active(selection->upgradeButton));
    selection->RightArrowButtonFunction();
    EXPECT_FALSE(active(selection->upgradeButton));
    openPanel();
    gameLines.clear();
    for (auto type : {VehicleUpgrade::Speed, VehicleUpgrade::NOS}) {
        // Calls Upgrade directly, past the hidden button. The cash of 5000 would cover either
        // type, so the lock alone must refuse it.
        upgrades[static_cast<std::size_t>(type)]->Upgrade();
    }
    EXPECT_EQ(gameLines, (std::vector<std::string>{"Buy this vehicle before you upgrade it",
                                                   "Buy this vehicle before you upgrade it"}));
    EXPECT_EQ(cash(), 5000);
    EXPECT_EQ(locked->speedValue->currentUpgradeNo, 0);
    EXPECT_FALSE(locked->nos->isEquipt);
    // 5000 is more than the price of 1000, so the direct purchase goes through, and the upgrade
    // button has to appear without a change of vehicle.
    selection->BuyVehicle();
    EXPECT_TRUE(active(selection->upgradeButton)) << "bought, it can be upgraded";
}

}  // namespace
