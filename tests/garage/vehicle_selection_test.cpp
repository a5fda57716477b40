/*
 * Drives the garage screen through the Garage fixture: a test opens it with vehicle records and an
 * amount of cash, then taps keys or calls the methods behind the buttons. Results are read from
 * several places, namely the record on show, the cash, the store and the records that saved()
 * reads back, because a purchase has to agree in all of them. Positions in the list count from 0
 * while the stored "Vehicle" number counts from 1, so a stored 3 means index 2. Records and stored
 * values are prepared before open(), which chooses the first vehicle from them.
 */
#include "garage/vehicle_selection.h"

#include <gtest/gtest.h>

#include <functional>

#include "garage_fixture.h"

namespace {

using garagetest::Garage;
using garagetest::record;
using platform::Key;

// Vehicle 1 free and unlocked, vehicle 2 locked at 1000, vehicles 3 and 4 locked at more.
std::vector<std::shared_ptr<economy::VehicleInfo>> fourVehicles() {
    return {record("One", 0, false), record("Two", 1000, true), record("Three", 5000, true),
            record("Four", 9000, true)};
}

// This route wants strictly more cash than the price: at a price of 1000, 999 and 1000 are refused
// and 1001 leaves 1. The confirmed purchase in the next test accepts an exact match.
TEST_F(Garage, BuyButtonAndDirectPurchaseNeedMoreCashThanThePrice) {
    struct Case {
        int cash;
        bool buyShown;
        bool bought;
        int cashAfter;
    };
    for (Case c : {Case{999, false, false, 999}, Case{1000, false, false, 1000}, Case{1001, true, true, 1}}) {
        SCOPED_TRACE(c.cash);
        gameLines.clear();
        open(fourVehicles(), c.cash);
        // Index 0 is already owned, so one step right brings the locked vehicle priced at 1000 on
        // show.
        selection->RightArrowButtonFunction();
        EXPECT_TRUE(active(selection->lockImage));
        EXPECT_EQ(active(selection->buyButton), c.buyShown);

        // Called even in the cases where the button is hidden, so BuyVehicle has to compare the
        // cash with the price itself.
        selection->BuyVehicle();
        EXPECT_EQ(cash(), c.cashAfter);
        EXPECT_EQ(platform::prefs(world).getInt("Cash"), c.cashAfter);
        EXPECT_EQ(shown().VehicleLocked, !c.bought);
        EXPECT_EQ(saved()[1]->VehicleLocked, !c.bought);
        EXPECT_EQ(active(selection->lockImage), !c.bought);
        // Tests something only in the bought case: once the vehicle is owned the buy button must
        // go.
        EXPECT_FALSE(c.bought && active(selection->buyButton));
    }
}

TEST_F(Garage, ConfirmedPurchaseTakesThePriceOnceAndClosesTheConfirmation) {
    open(fourVehicles(), 1000);
    selection->RightArrowButtonFunction();
    unlock->UnlockShownVehicle();
    ASSERT_TRUE(active(unlock->UnlockVehicleConfirmationDialogue));
    EXPECT_FALSE(active(unlock->InsufficentCashDialogue));
    // Counted after the garage is open and the question is asked, so only the save made by the
    // purchase itself adds to it.
    const int savesBefore = saves();

    unlock->UnlockVehicleConfirmed();
    EXPECT_EQ(cash(), 0);
    EXPECT_FALSE(shown().VehicleLocked);
    EXPECT_FALSE(saved()[1]->VehicleLocked);
    EXPECT_FALSE(active(unlock->UnlockVehicleConfirmationDialogue));
    EXPECT_FALSE(active(selection->lockImage));
    EXPECT_EQ(saves(), savesBefore + 1);

    // A second yes (and a request for a vehicle already owned) charges nothing and saves nothing.
    economy::EconomyManager::Instance()->AddEarning(1000);
    // The 1000 just added would pay the price again, so the unchanged cash shows that ownership
    // stops the charge, not a lack of money.
    unlock->UnlockVehicleConfirmed();
    unlock->UnlockShownVehicle();
    EXPECT_EQ(cash(), 1000);
    EXPECT_EQ(saves(), savesBefore + 1);
    EXPECT_FALSE(unlock->dialogueOpen());
}

TEST_F(Garage, PurchaseRefusedWhenTheCashIsShort) {
    open(fourVehicles(), 999);
    selection->RightArrowButtonFunction();
    unlock->UnlockShownVehicle();
    EXPECT_TRUE(active(unlock->InsufficentCashDialogue));
    EXPECT_FALSE(active(unlock->UnlockVehicleConfirmationDialogue));
    unlock->CloseDialogues();
    EXPECT_FALSE(unlock->dialogueOpen());

    // Cash spent between the question and the yes: the vehicle stays locked, the cash untouched.
    economy::EconomyManager::Instance()->AddEarning(1);
    unlock->UnlockShownVehicle();
    ASSERT_TRUE(active(unlock->UnlockVehicleConfirmationDialogue));
    // The question was allowed at 999 + 1 = 1000, but 1000 - 500 = 500 is below the price when the
    // yes arrives. The confirmation therefore has to check the cash again and cannot rely on the
    // check made for the question.
    economy::EconomyManager::Instance()->SubtractEarning(500);
    const int savesBefore = saves();
    unlock->UnlockVehicleConfirmed();
    EXPECT_EQ(cash(), 500);
    EXPECT_TRUE(shown().VehicleLocked);
    EXPECT_EQ(saves(), savesBefore);
    EXPECT_TRUE(active(unlock->InsufficentCashDialogue));
    EXPECT_FALSE(active(unlock->UnlockVehicleConfirmationDialogue));
}

TEST_F(Garage, ArrowsAtBothEndsAndWithOneVehicle) {
    open(fourVehicles(), 0);
    struct Case {
        int index;
        bool left;
        bool right;
    };
    const Case cases[] = {{0, false, true}, {1, true, true}, {3, true, false}};
    for (Case c : cases) {
        SCOPED_TRACE(c.index);
        // 0 and 3 are the first and last index of the four records; an arrow is hidden at the end
        // where no vehicle follows.
        selection->setLeftRightButtons(c.index, 0, 3);
        EXPECT_EQ(active(selection->leftButton), c.left);
        EXPECT_EQ(active(selection->rightButton), c.right);
    }

    // The keys step one vehicle at a time and stop at the ends; one vehicle is shown at a time.
    tap(Key::Left);
    // The last call above passed index 3, yet the selection is still 0: setLeftRightButtons
    // changes the arrows and not the vehicle on show. Otherwise this tap would have led to index
    // 2.
    EXPECT_EQ(selection->selectedVehicle, 0);
    // Five taps where three steps are possible, so the last two press against the end of the list.
    for (int i = 0; i < 5; ++i) {
        tap(Key::Right);
    }
    EXPECT_EQ(selection->selectedVehicle, 3);
    EXPECT_EQ(*shown().VehicleName, "Four");
    EXPECT_EQ(detail->VehicleNameText->text, "Four");
    EXPECT_EQ(detail->VehiclePriceText->text, "9000");
    for (std::size_t i = 0; i < selection->Vehicles.size(); ++i) {
        EXPECT_EQ(selection->Vehicles[i]->activeSelf(), i == 3);
    }
    EXPECT_FALSE(active(selection->rightButton));
    EXPECT_TRUE(active(selection->leftButton));
}

// With a single record the left arrow is visible although there is nowhere to go, so a visible
// arrow does not promise a step: both keys leave index 0.
TEST_F(Garage, OneVehicleShowsTheLeftArrowOnly) {
    open({record("Only", 0, false)}, 0);
    EXPECT_TRUE(active(selection->leftButton));
    EXPECT_FALSE(active(selection->rightButton));
    tap(Key::Left);
    tap(Key::Right);
    EXPECT_EQ(selection->selectedVehicle, 0);
}

// The stored vehicle when the player owns it; a locked one or a number outside the list (as after a
// damaged save file was set aside) falls back to the latest vehicle owned. The store is not rewritten.
TEST_F(Garage, OpensOnTheStoredVehicleWhenOwnedElseTheLatestOwnedWithoutRewritingIt) {
    struct Case {
        bool stored;
        int vehicle;
        int shownIndex;
    };
    // Vehicles 1 and 3 are owned, so the latest owned is index 2. Stored 2 and 4 are locked, and
    // 99, -5 and 0 lie outside 1 to 4; all of these open index 2. With nothing stored the garage
    // opens on index 0, not on the latest owned.
    for (Case c : {Case{false, 0, 0}, Case{true, 3, 2}, Case{true, 1, 0}, Case{true, 2, 2}, Case{true, 4, 2},
                   Case{true, 99, 2}, Case{true, -5, 2}, Case{true, 0, 2}}) {
        SCOPED_TRACE(c.vehicle);
        // The cases share one world, so the store is replaced before each of them; a number left
        // from the case before would decide what opens.
        platform::setPrefs(world, nullptr);
        if (c.stored) {
            platform::prefs(world).setInt("Vehicle", c.vehicle);
        }
        auto records = fourVehicles();
        records[2]->VehicleLocked = false;  // vehicles 1 and 3 are owned
        open(records, 0);
        EXPECT_EQ(selection->selectedVehicle, c.shownIndex);
        EXPECT_TRUE(selection->Vehicles[static_cast<std::size_t>(c.shownIndex)]->activeSelf());
        EXPECT_EQ(platform::prefs(world).has("Vehicle"), c.stored);
        if (c.stored) {
            EXPECT_EQ(platform::prefs(world).getInt("Vehicle"), c.vehicle);
        }
    }
}

TEST_F(Garage, GoingOnStoresTheShownVehicleOnlyWhenItIsUnlocked) {
    auto records = fourVehicles();
    records[2]->VehicleLocked = false;
    platform::prefs(world).setInt("Vehicle", 1);
    open(records, 0);

    // Select on a locked vehicle does nothing.
    selection->RightArrowButtonFunction();
    selection->Select();
    EXPECT_FALSE(levelList->activeSelf());

    // Return with a locked vehicle on show goes on, and the stored vehicle is what plays.
    tap(Key::Return);
    EXPECT_TRUE(levelList->activeSelf());
    EXPECT_EQ(platform::prefs(world).getInt("Vehicle"), 1);

    struct Case {
        const char* how;
        std::function<void()> go;
    };
    const Case ways[] = {
        {"Select", [this] { selection->Select(); }},
        {"Next", [this] { selection->Next(); }},
        {"Return", [this] { tap(Key::Return); }},
    };
    for (const Case& way : ways) {
        SCOPED_TRACE(way.how);
        // Put back to 1, so the 3 expected below cannot be left over from the round before.
        platform::prefs(world).setInt("Vehicle", 1);
        menu->ShowVehicleSelection();
        selection->RightArrowButtonFunction();
        ASSERT_EQ(selection->selectedVehicle, 2);
        way.go();
        EXPECT_TRUE(levelList->activeSelf());
        EXPECT_EQ(platform::prefs(world).getInt("Vehicle"), 3);
        menu->ShowVehicleSelection();
        // Goes back to index 1, from where the next round's right arrow reaches index 2.
        // ShowVehicleSelection keeps the vehicle last shown; if it returned to the stored vehicle
        // 1, the step right would end at index 1 and the assertion would stop the test.
        selection->LeftArrowButtonFunction();
    }
}

TEST_F(Garage, DialogsHoldTheVehicleOnShow) {
    open(fourVehicles(), 5000);
    selection->upgradeDialogue->ShowDialogue();
    // With the panel open, neither the arrow key, the arrow's own method nor Return gets through,
    // so the upgrades cannot end up on another vehicle than the one the panel was opened for.
    tap(Key::Right);
    selection->RightArrowButtonFunction();
    tap(Key::Return);
    EXPECT_EQ(selection->selectedVehicle, 0);
    EXPECT_FALSE(levelList->activeSelf());
    selection->upgradeDialogue->HideDialogue();

    selection->RightArrowButtonFunction();
    unlock->UnlockShownVehicle();
    // The confirmation holds the selection too, so the yes that follows buys the vehicle the
    // question was about.
    tap(Key::Left);
    EXPECT_EQ(selection->selectedVehicle, 1);
    unlock->UnlockVehicleConfirmed();
    EXPECT_FALSE(shown().VehicleLocked);
    // The yes has closed the confirmation, so the key moves the selection again, from index 1 back
    // to 0.
    tap(Key::Left);
    EXPECT_EQ(selection->selectedVehicle, 0);
}

TEST_F(Garage, DetailPanelShowsTheRecordAndSkipsAStatTheFileLacks) {
    auto records = fourVehicles();
    // A record may come without a stat. The panel has to pass over the null pointer and leave that
    // bar at 0 while the other bars are still filled.
    records[0]->speedValue = nullptr;
    records[0]->brakeValue = garagetest::stat(30, 80, 100, 2);
    open(records, 0);
    EXPECT_EQ(detail->VehicleNameText->text, "One");
    EXPECT_EQ(detail->VehiclePriceText->text, "0");
    EXPECT_FLOAT_EQ(detail->brakeBar->CurrentValue(), 30);
    EXPECT_FLOAT_EQ(detail->brakeBar->MaxValue(), 80);
    EXPECT_FLOAT_EQ(detail->speedBar->CurrentValue(), 0);

    // The next record has its speed stat, so the same bar now shows 40 of 100: the gap in the
    // first record does not carry over.
    selection->RightArrowButtonFunction();
    EXPECT_FLOAT_EQ(detail->speedBar->CurrentValue(), 40);
    EXPECT_FLOAT_EQ(detail->speedBar->MaxValue(), 100);
}

}  // namespace
