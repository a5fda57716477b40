/*
 * Sells a locked vehicle in two steps. The request compares the price with the cash stored under
 * "Cash", then opens either the insufficient-cash dialogue or the confirmation, for which it
 * leaves the vehicle in vData. The confirmation works on vData, tests the lock and the balance
 * again, charges, and unlocks only after the charge went through. A finished sale ends by
 * refreshing the VehicleSelection found beside this component.
 */
#include "garage/vehicle_unlock.h"

#include "economy/economy_manager.h"
#include "economy/vehicle_data.h"
#include "garage/vehicle_selection.h"
#include "platform/core/math.h"
#include "platform/store/prefs.h"

namespace garage {

namespace {

void setShown(const platform::Ref<platform::Object>& object, bool shown) {
    if (object) {
        object->setActive(shown);
    }
}

// An unset reference counts as closed, so dialogueOpen also works with one dialogue missing.
bool shown(const platform::Ref<platform::Object>& object) {
    return object && object->activeSelf();
}

}  // namespace

platform::Reflect<VehicleUnlock> VehicleUnlock::reflect() {
    return platform::Reflect<VehicleUnlock>("VehicleUnlock")
        .field("InsufficentCashDialogue", &VehicleUnlock::InsufficentCashDialogue)
        .field("UnlockVehicleConfirmationDialogue", &VehicleUnlock::UnlockVehicleConfirmationDialogue)
        .field("vData", &VehicleUnlock::vData)
        .method("UnlockVehicle", &VehicleUnlock::UnlockVehicle)
        .method("UnlockShownVehicle", &VehicleUnlock::UnlockShownVehicle)
        .method("UnlockVehicleConfirmed", &VehicleUnlock::UnlockVehicleConfirmed)
        .method("CloseDialogues", &VehicleUnlock::CloseDialogues);
}

void VehicleUnlock::UnlockVehicle(economy::VehicleData* vehicleData) {
    if (!vehicleData || !vehicleData->info || !vehicleData->info->VehicleLocked) {
        return;
    }
    // Cash equal to the price is enough: with 500 stored, a price of 500 opens the confirmation
    // and 501 the insufficient-cash dialogue.
    if (vehicleData->info->Price > platform::prefs().getInt("Cash", 0)) {
        setShown(InsufficentCashDialogue, true);
        return;
    }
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
    economy::EconomyManager* economy = economy::EconomyManager::Instance();
    const std::int32_t price = data->info->Price;
    const std::int32_t before = economy->Earning;
    if (before < price) {
        // The cash went down since the question was asked.
        setShown(UnlockVehicleConfirmationDialogue, false);
        setShown(InsufficentCashDialogue, true);
        return;
    }
    economy->SubtractEarning(price);
    // The charge counts only if the balance fell by exactly the price: 800 less 300 must read 500.
    // With another result the vehicle stays locked and the confirmation stays open.
    if (economy->Earning != platform::math::saturatingSub(before, price)) {
        return;
    }
    data->UnlockVehicle();
    setShown(UnlockVehicleConfirmationDialogue, false);
    if (VehicleSelection* selection = getComponent<VehicleSelection>()) {
        selection->UpdateUI();
    }
}

void VehicleUnlock::CloseDialogues() {
    setShown(InsufficentCashDialogue, false);
    setShown(UnlockVehicleConfirmationDialogue, false);
}

bool VehicleUnlock::dialogueOpen() const {
    return shown(InsufficentCashDialogue) || shown(UnlockVehicleConfirmationDialogue);
}

}  // namespace garage
