/*
 * Puts one vehicle of the list on show and keeps the garage screen in step with it. A change of
 * vehicle goes through show(), which sets selectedVehicle and vehicleData and then lets UpdateUI
 * redraw the arrows, the detail panel, the lock and the buttons from those two. The arrow keys and
 * the arrow buttons share step(), which refuses to move while the upgrade panel or a purchase
 * dialog is open. BuyVehicle unlocks the shown vehicle through economy::Purchase, while Select and
 * Next store its number before the level list opens.
 */
#include "garage/vehicle_selection.h"

#include <algorithm>

#include "economy/economy_manager.h"
#include "economy/purchase.h"
#include "economy/vehicle_choice.h"
#include "economy/vehicle_data.h"
#include "garage/upgrade_dialogue.h"
#include "garage/vehicle_detail.h"
#include "garage/vehicle_unlock.h"
#include "menus/menu_focus.h"
#include "menus/selection_manager.h"
#include "platform/core/math.h"
#include "platform/store/prefs.h"
#include "progress/keys.h"
#include "progress/progress.h"

namespace garage {

namespace {

// An unset reference is skipped, so a scene may leave out a button or the lock image.
void setShown(const platform::Ref<platform::Object>& object, bool shown) {
    if (object) {
        object->setActive(shown);
    }
}

// False does not prove that the vehicle is owned: a missing holder or a missing record gives false
// too. Callers that need an owned vehicle have to test for those as well. True does prove that
// data and data->info can be read.
bool locked(const economy::VehicleData* data) {
    return data && data->info && data->info->VehicleLocked;
}

}  // namespace

platform::Reflect<VehicleSelection> VehicleSelection::reflect() {
    return platform::Reflect<VehicleSelection>("VehicleSelection")
        .field("selectionManager", &VehicleSelection::selectionManager)
        .field("vehicleData", &VehicleSelection::vehicleData)
        .field("Vehicles", &VehicleSelection::Vehicles)
        .field("selectedVehicle", &VehicleSelection::selectedVehicle)
        .field("vehicleDetail", &VehicleSelection::vehicleDetail)
        .field("upgradeDialogue", &VehicleSelection::upgradeDialogue)
        .field("leftButton", &VehicleSelection::leftButton)
        .field("rightButton", &VehicleSelection::rightButton)
        .field("lockImage", &VehicleSelection::lockImage)
        .field("upgradeButton", &VehicleSelection::upgradeButton)
        .field("buyButton", &VehicleSelection::buyButton)
        .method("LeftArrowButtonFunction", &VehicleSelection::LeftArrowButtonFunction)
        .method("RightArrowButtonFunction", &VehicleSelection::RightArrowButtonFunction)
        .method("BuyVehicle", &VehicleSelection::BuyVehicle)
        .method("Select", &VehicleSelection::Select)
        .method("Next", &VehicleSelection::Next)
        .method("Back", &VehicleSelection::Back)
        .method("UpdateUI", &VehicleSelection::UpdateUI);
}

std::int32_t VehicleSelection::lastIndex() const {
    return static_cast<std::int32_t>(Vehicles.size()) - 1;
}

void VehicleSelection::onCreate() {
    // show() indexes the list without a range check, so an empty list has to stop here. The
    // buttons then stay as the scene set them.
    if (Vehicles.empty()) {
        return;
    }
    // The garage opens on the vehicle that will play: the stored one when the player owns it,
    // else the latest one owned. The store keeps what it holds until the player picks one.
    const std::int32_t stored = progress::Progress(platform::prefs(world())).vehicle(1);
    // The second argument is the length of the list. The callback indexes Vehicles unchecked, so
    // it must be asked about 0 up to length - 1 only.
    show(economy::playableVehicleIndex(stored, lastIndex() + 1, [this](std::int32_t i) {
        // An empty element, an object without VehicleData and a holder without a record all count
        // as not owned here, whereas locked() would answer false for them.
        const platform::Object* vehicle = Vehicles[static_cast<std::size_t>(i)].get();
        const economy::VehicleData* data = vehicle ? vehicle->getComponent<economy::VehicleData>() : nullptr;
        return data && data->info && !data->info->VehicleLocked;
    }));
}

void VehicleSelection::onFrame() {
    // The arrow keys need no dialog test here because step() makes it. Next() makes none, so
    // Return has to ask dialogOpen() itself.
    const platform::Input& input = world().input();
    if (input.released(platform::Key::Left)) {
        LeftArrowButtonFunction();
    }
    if (input.released(platform::Key::Right)) {
        RightArrowButtonFunction();
    }
    // With a keyboard focus in the scene, Return presses the focused button (Select first, or the
    // lock that offers a locked vehicle); without one it goes on to the level list.
    if (input.released(platform::Key::Return) && !dialogOpen() && !world().findFirst<menus::MenuFocus>()) {
        Next();
    }
}

// The index must lie within Vehicles; onCreate and step() see to that before they call.
void VehicleSelection::show(std::int32_t index) {
    selectedVehicle = index;
    // Hiding the whole list first saves tracking the previous vehicle and also clears any that the
    // scene left active.
    for (const platform::Ref<platform::Object>& vehicle : Vehicles) {
        setShown(vehicle, false);
    }
    platform::Object* shown = Vehicles[static_cast<std::size_t>(index)].get();
    if (shown) {
        shown->setActive(true);
    }
    // Both selectedVehicle and vehicleData must be set before UpdateUI, which reads them. For an
    // empty list element the holder becomes null, and UpdateUI then hides the upgrade button, the
    // lock and the buy button.
    vehicleData = shown ? shown->getComponent<economy::VehicleData>() : nullptr;
    UpdateUI();
}

void VehicleSelection::step(std::int32_t delta) {
    // Upgrades and a pending purchase belong to the vehicle on show; it stays while they are open.
    if (dialogOpen()) {
        return;
    }
    // The sum saturates, so an extreme selectedVehicle cannot overflow before the range test. The
    // list does not wrap: with three vehicles, a step of 1 from index 2 gives 3, which is past
    // lastIndex() 2, and nothing changes.
    const std::int32_t next = platform::math::saturatingAdd(selectedVehicle, delta);
    if (next < 0 || next > lastIndex()) {
        return;
    }
    show(next);
}

void VehicleSelection::LeftArrowButtonFunction() {
    step(-1);
}

void VehicleSelection::RightArrowButtonFunction() {
    step(1);
}

bool VehicleSelection::dialogOpen() const {
    if (upgradeDialogue && upgradeDialogue->isOpen()) {
        return true;
    }
    // VehicleUnlock is looked up on this same object; without one, only the upgrade panel can hold
    // the list.
    const VehicleUnlock* unlock = getComponent<VehicleUnlock>();
    return unlock && unlock->dialogueOpen();
}

void VehicleSelection::BuyVehicle() {
    economy::VehicleData* data = vehicleData.get();
    if (!locked(data)) {
        return;
    }
    economy::EconomyManager* economy = economy::EconomyManager::Instance();
    const std::int32_t price = data->info->Price;
    // Cash equal to the price is not enough on this path: at a price of 500, Earning of 500 stops
    // here and 501 goes on. UpdateUI shows the buy button by the same comparison, so the two must
    // change together.
    if (!(price < economy->Earning)) {
        return;
    }
    using economy::Purchase;
    // The change is handed over as a function, so that Purchase makes it together with the payment
    // instead of this method unlocking the record beforehand.
    if (Purchase::make(*data, price, [](economy::VehicleInfo& record) { record.VehicleLocked = false; }) ==
        Purchase::Outcome::NotSaved) {
        if (VehicleUnlock* unlock = getComponent<VehicleUnlock>()) {
            unlock->ShowNotSaved();
        }
    }
    // Runs whatever the outcome, so the buttons follow the record as the purchase left it.
    UpdateUI();
}

void VehicleSelection::storeShownVehicleIfUnlocked() {
    economy::VehicleData* data = vehicleData.get();
    if (data && data->info && !data->info->VehicleLocked) {
        // Vehicles are stored by number, counted from 1, so index 0 is stored as 1 and index 2 as
        // 3.
        progress::Progress(world()).setVehicle(platform::math::saturatingAdd(selectedVehicle, 1));
    }
}

void VehicleSelection::showLevelSelection() {
    if (selectionManager) {
        selectionManager->ShowLevelSelection();
    }
}

void VehicleSelection::Select() {
    // Unlike Next(), a locked vehicle or a missing holder ends the call here, and the level list
    // stays closed.
    if (!vehicleData || locked(vehicleData.get())) {
        return;
    }
    storeShownVehicleIfUnlocked();
    showLevelSelection();
}

void VehicleSelection::Next() {
    // With a locked vehicle on show the stored one, the last unlocked vehicle chosen, plays.
    storeShownVehicleIfUnlocked();
    showLevelSelection();
}

void VehicleSelection::Back() {}

void VehicleSelection::UpdateUI() {
    setLeftRightButtons(selectedVehicle, 0, lastIndex());
    if (vehicleDetail) {
        // Handing over the holder makes the panel refresh itself, so no separate call to its
        // UpdateUI is needed.
        vehicleDetail->VehicleData(vehicleData.get());
    }
    economy::VehicleData* data = vehicleData.get();
    // Upgrades are for vehicles the player owns: a locked one shows the way to buy it instead.
    setShown(upgradeButton, data && !locked(data));
    if (locked(data)) {
        setShown(lockImage, true);
        setShown(buyButton, data->info->Price < economy::EconomyManager::Instance()->Earning);
    } else {
        setShown(lockImage, false);
        setShown(buyButton, false);
    }
}

// Both limits are indexes that can be shown. For 0 to 2, index 0 hides the left arrow, index 1
// shows both and index 2 hides the right one.
void VehicleSelection::setLeftRightButtons(std::int32_t number, std::int32_t min, std::int32_t max) {
    if (number != min && number != max) {
        setShown(leftButton, true);
        setShown(rightButton, true);
    }
    if (number == min) {
        setShown(leftButton, false);
        setShown(rightButton, true);
    }
    if (number == max) {
        setShown(rightButton, false);
        setShown(leftButton, true);
    }
}

}  // namespace garage
