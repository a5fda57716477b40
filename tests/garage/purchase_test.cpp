// Purchases as one change of the cash and the save file: whole, or not at all.
#include "economy/purchase.h"

#include <filesystem>

#include "garage/garage_fixture.h"
#include "progress/keys.h"

namespace garagetest {
namespace {

using economy::Purchase;

// A folder where the save file should be: every write of the records fails, as on a full disk.
void blockSaves(const std::filesystem::path& dir) {
    std::filesystem::remove(dir / "vehiclesInfo.dat");
    std::filesystem::create_directory(dir / "vehiclesInfo.dat");
}

// Each way of spending cash, refused by a save file that cannot be written: the cash comes back,
// the record is as it was, the player is told, and nothing waits in the store.
TEST_F(Garage, PurchaseThatCannotBeSavedGivesTheCashBackAndSaysSo) {
    struct Case {
        const char* name;
        bool locked;  // the vehicle on show
        std::function<void()> buy;
    } cases[] = {
        {"buy button", true, [this] { selection->BuyVehicle(); }},
        {"confirmed purchase", true,
         [this] {
             unlock->UnlockShownVehicle();
             unlock->UnlockVehicleConfirmed();
         }},
        {"upgrade", false, [this] { press(VehicleUpgrade::Speed); }},
        {"equipment", false, [this] { press(VehicleUpgrade::NOS); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open({record("Vehicle", 1000, c.locked)}, 5000);
        openPanel();
        blockSaves(dir.path());
        const VehicleInfo before = economy::copyValues(shown());

        c.buy();

        EXPECT_EQ(cash(), 5000);
        EXPECT_EQ(platform::prefs(world).getInt("Cash"), 5000);
        EXPECT_TRUE(economy::sameValues(&shown(), &before));
        EXPECT_TRUE(active(unlock->NotSavedDialogue));
        EXPECT_EQ(platform::prefs(world).getString(progress::kPendingPurchase), "");
        unlock->CloseDialogues();
        EXPECT_FALSE(active(unlock->NotSavedDialogue));
        std::filesystem::remove_all(dir / "vehiclesInfo.dat");
    }
}

TEST_F(Garage, PurchaseThatIsSavedLeavesNothingWaiting) {
    open({record("Locked", 1000, true)}, 5000);
    selection->BuyVehicle();
    EXPECT_EQ(cash(), 4000);
    EXPECT_FALSE(saved()[0]->VehicleLocked);
    EXPECT_EQ(platform::prefs(world).getString(progress::kPendingPurchase), "");
}

// A run that died after taking the cash: the next start of the menu puts the paid-for record in
// place before the garage shows it, saves it, and a second start changes nothing more.
TEST_F(Garage, PurchaseCutShortIsCompletedAtTheNextStartOnce) {
    auto bought = record("Second", 1000, true);
    bought->VehicleLocked = false;
    bought->speedValue->currentUpgradeNo = 1;
    bought->speedValue->currentValue = 55;
    platform::prefs(world).setString(progress::kPendingPurchase, Purchase::encodePending(1, *bought));

    open({record("First", 0, false), record("Second", 1000, true)}, 4000);

    economy::VehicleInfoArray file = saved();
    ASSERT_EQ(file.size(), 2u);
    EXPECT_TRUE(economy::sameValues(file[1].get(), bought.get()));
    EXPECT_TRUE(file[0]->speedValue->currentUpgradeNo == 0 && !file[0]->VehicleLocked);
    EXPECT_EQ(platform::prefs(world).getString(progress::kPendingPurchase), "");
    EXPECT_EQ(cash(), 4000) << "the cash was taken by the run that died, not again";
    selection->RightArrowButtonFunction();
    EXPECT_FALSE(shown().VehicleLocked);
}

// The store's record is the game's own, so this takes a damaged store; the log keeps it whole.
TEST_F(Garage, UnreadablePendingPurchaseIsLoggedWholeAndChangesNoRecord) {
    nytest::GameLog warnings("economy");
    for (const char* text : {"x {}", "1 not json", "1 {\"VehicleName\": 3}", "-1 {}"}) {
        SCOPED_TRACE(text);
        platform::prefs(world).setString(progress::kPendingPurchase, text);
        open({record("First", 0, false), record("Second", 1000, true)}, 10);
        EXPECT_TRUE(saved()[1]->VehicleLocked);
        EXPECT_TRUE(warnings.contains(std::string("a purchase cut short cannot be completed")));
        EXPECT_TRUE(warnings.contains(std::string(": ") + text));
        warnings.lines.clear();
    }
}

}  // namespace
}  // namespace garagetest
