/*
 * Sells a locked vehicle in two steps, a question and a confirmed purchase. UnlockVehicle compares
 * the price with the stored cash and opens either the insufficient-cash dialog or the
 * confirmation, leaving the vehicle in vData for UnlockVehicleConfirmed to buy. The outcome of the
 * purchase decides which dialog follows, and the VehicleSelection on the same object is then
 * redrawn. That class asks dialogueOpen() in turn, to keep its list still while a dialog is up.
 */
#include "garage/vehicle_unlock.h"

#include "economy/purchase.h"
#include "economy/vehicle_data.h"
#include "garage/vehicle_selection.h"
#include "platform/store/prefs.h"
#include "progress/keys.h"

namespace garage {

namespace {

void setShown(const platform::Ref<platform::Object>& object, bool shown) {
    if (object) {
        object->setActive(shown);
    }
}

// An unset dialog counts as closed, so a scene without it does not block the list.
bool shown(const platform::Ref<platform::Object>& object) {
    return object && object->activeSelf();
}

}  // namespace

platform::Reflect<VehicleUnlock> VehicleUnlock::reflect() {
    return platform::Reflect<VehicleUnlock>("VehicleUnlock")
        .field("InsufficentCashDialogue", &VehicleUnlock::InsufficentCashDialogue)
        .field("UnlockVehicleConfirmationDialogue", &VehicleUnlock::UnlockVehicleConfirmationDialogue)
        .field("vData", &VehicleUnlock::vData)
        .field("NotSavedDialogue", &VehicleUnlock::NotSavedDialogue)
        .method("UnlockVehicle", &VehicleUnlock::UnlockVehicle)
        .method("UnlockShownVehicle", &VehicleUnlock::UnlockShownVehicle)
        .method("UnlockVehicleConfirmed", &VehicleUnlock::UnlockVehicleConfirmed)
        .method("CloseDialogues", &VehicleUnlock::CloseDialogues)
        .method("ShowNotSaved", &VehicleUnlock::ShowNotSaved);
}

void VehicleUnlock::UnlockVehicle(economy::VehicleData* vehicleData) {
    if (!vehicleData || !vehicleData->info || !vehicleData->info->VehicleLocked) {
        return;
    }
    // Cash equal to the price is enough: at a price of 500, a stored 500 leads to the confirmation
    // and 499 to the insufficient-cash dialog. Cash that was never stored counts as 0.
    if (vehicleData->info->Price > platform::prefs(world()).getInt(progress::kCash, 0)) {
        setShown(InsufficentCashDialogue, true);
        return;
    }
    // Set before the confirmation appears, since its yes button carries no vehicle and buys
    // whatever vData holds.
    vData = vehicleData;
    setShown(UnlockVehicleConfirmationDialogue, true);
}

void VehicleUnlock::UnlockShownVehicle() {
    if (const VehicleSelection* selection = getComponent<VehicleSelection>()) {
        UnlockVehicle(selection->vehicleData.get());
    }
}

void VehicleUnlock::UnlockVehicleConfirmed() {
    economy::VehicleData* data = vData.get();
    // A second press of yes finds the vehicle unlocked and charges nothing.
    if (!data || !data->info || !data->info->VehicleLocked) {
        return;
    }
    using economy::Purchase;
    // The price is read from the record again at this moment, and the outcome covers cash that has
    // changed in the meantime.
    Purchase::Outcome outcome = Purchase::make(
        *data, data->info->Price, [](economy::VehicleInfo& record) { record.VehicleLocked = false; });
    // The question closes for each outcome, before a follow-up dialog opens, so the two are not on
    // screen together.
    setShown(UnlockVehicleConfirmationDialogue, false);
    if (outcome == Purchase::Outcome::NotEnoughCash) {
        // The cash went down since the question was asked.
        setShown(InsufficentCashDialogue, true);
    } else if (outcome == Purchase::Outcome::NotSaved) {
        ShowNotSaved();
    }
    // The lock, buy and upgrade buttons depend on the record just changed, and nothing else in
    // this method redraws them.
    if (VehicleSelection* selection = getComponent<VehicleSelection>()) {
        selection->UpdateUI();
    }
}

void VehicleUnlock::CloseDialogues() {
    // Only the dialogs close; vData keeps its vehicle until UnlockVehicle accepts another.
    setShown(InsufficentCashDialogue, false);
    setShown(UnlockVehicleConfirmationDialogue, false);
    setShown(NotSavedDialogue, false);
}

void VehicleUnlock::ShowNotSaved() {
    setShown(NotSavedDialogue, true);
}

bool VehicleUnlock::dialogueOpen() const {
    return shown(InsufficentCashDialogue) || shown(UnlockVehicleConfirmationDialogue) ||
           shown(NotSavedDialogue);
}

}  // namespace garage
