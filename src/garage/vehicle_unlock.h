#pragma once

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace economy {
class VehicleData;
}

namespace garage {

// Buying a vehicle with a confirmation step, beside the VehicleSelection of the garage screen.
class VehicleUnlock final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> InsufficentCashDialogue;
    platform::Ref<platform::Object> UnlockVehicleConfirmationDialogue;
    platform::Ref<economy::VehicleData> vData;  // the vehicle waiting for confirmation
    // Shown when a purchase could not be saved (a full disk) and was taken back.
    platform::Ref<platform::Object> NotSavedDialogue;

    // For a locked vehicle: the insufficient-cash dialog when the stored cash is below its price,
    // else the confirmation, keeping the vehicle in vData.
    void UnlockVehicle(economy::VehicleData* vehicleData);
    // UnlockVehicle for the vehicle the garage shows (the buy button and the lock).
    void UnlockShownVehicle();
    // The confirmation's yes: takes the price, unlocks and saves, closes the confirmation. Does
    // nothing for a vehicle that is already unlocked.
    void UnlockVehicleConfirmed();
    // The dialogs' no and close buttons.
    void CloseDialogues();
    // Tells the player that a purchase was not saved and the cash was given back.
    void ShowNotSaved();

    // One of the dialogs is open.
    bool dialogueOpen() const;

    static platform::Reflect<VehicleUnlock> reflect();
};

}  // namespace garage
