/*
 * Runs one upgrade button: a click pays for a step of one stat or for one piece of equipment on
 * the vehicle the garage shows. Upgrade() takes the current record, turns away a locked vehicle
 * and sends upgradeType to UpgradeValue or equip. Those check the limits and the price, then pass
 * the change as a function to buy(), which lets economy::Purchase charge and save it. After a
 * completed purchase the button's labels and the detail panel are refreshed. The cached
 * vehicleInfo has to be renewed with takeRecord() whenever the shown vehicle may have changed.
 */
#include "garage/vehicle_upgrade.h"

#include <cstdint>
#include <string>

#include "economy/economy_manager.h"
#include "economy/purchase.h"
#include "economy/vehicle_data.h"
#include "garage/vehicle_detail.h"
#include "garage/vehicle_selection.h"
#include "garage/vehicle_unlock.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace garage {

namespace {

using Stat = std::shared_ptr<economy::UpgradalbeVehicleValue> economy::VehicleInfo::*;
using Equipment = std::shared_ptr<economy::EquipteableVehicleValue> economy::VehicleInfo::*;

// The stat an upgrade type works on; null for the equipment types.
Stat statOf(VehicleUpgrade::UpgradeType type) {
    // The result is a pointer to a member, not to a value, so UpdateUI can apply it to whichever
    // record is current.
    switch (type) {
        case VehicleUpgrade::Speed:
            return &economy::VehicleInfo::speedValue;
        case VehicleUpgrade::Brake:
            return &economy::VehicleInfo::brakeValue;
        case VehicleUpgrade::Handling:
            return &economy::VehicleInfo::handlingValue;
        case VehicleUpgrade::Acceleration:
            return &economy::VehicleInfo::accelerationValue;
        case VehicleUpgrade::TopSpeed:
            return &economy::VehicleInfo::topspeedValue;
        // The equipment types are listed instead of left to a default, so a compiler that checks
        // enum switches can point out a new type without a case.
        case VehicleUpgrade::NOS:
        case VehicleUpgrade::Turbo:
            break;
    }
    return nullptr;
}

// The counterpart of statOf: null for each stat type. A new upgrade type needs an entry in one of
// the two, or UpdateUI leaves its labels alone.
Equipment equipmentOf(VehicleUpgrade::UpgradeType type) {
    if (type == VehicleUpgrade::NOS) {
        return &economy::VehicleInfo::nos;
    }
    if (type == VehicleUpgrade::Turbo) {
        return &economy::VehicleInfo::turbo;
    }
    return nullptr;
}

void setText(const platform::Ref<platform::Label>& label, std::string text) {
    if (label) {
        label->text = std::move(text);
    }
}

}  // namespace

platform::Reflect<VehicleUpgrade> VehicleUpgrade::reflect() {
    return platform::Reflect<VehicleUpgrade>("VehicleUpgrade")
        .field("upgradeType", &VehicleUpgrade::upgradeType)
        .field("vehicleSelection", &VehicleUpgrade::vehicleSelection)
        .field("upgradePriceText", &VehicleUpgrade::upgradePriceText)
        .field("upgradeInfoText", &VehicleUpgrade::upgradeInfoText)
        .field("m_Button", &VehicleUpgrade::m_Button)
        .field("vehicleInfo", &VehicleUpgrade::vehicleInfo)
        .method("Upgrade", &VehicleUpgrade::Upgrade)
        .method("UpgradeSpeed", &VehicleUpgrade::UpgradeSpeed)
        .method("UpgradeBrake", &VehicleUpgrade::UpgradeBrake)
        .method("UpgradeHandling", &VehicleUpgrade::UpgradeHandling)
        .method("EquiptNos", &VehicleUpgrade::EquiptNos)
        .method("EquiptTurbo", &VehicleUpgrade::EquiptTurbo)
        .method("UpdateUI", &VehicleUpgrade::UpdateUI);
}

void VehicleUpgrade::onStart() {
    // Replaces whatever the scene put in m_Button with the button on this object; without one, no
    // click is listened for.
    m_Button = getComponent<platform::Button>();
    if (m_Button) {
        m_Button->onClick.addListener([this] { Upgrade(); });
    }
    // The record comes first because UpdateUI reads the cached vehicleInfo and does not fetch it.
    takeRecord();
    UpdateUI();
}

void VehicleUpgrade::onEnable() {
    // The player may have stepped to another vehicle while this button was hidden, so the cached
    // record can be out of date.
    takeRecord();
    UpdateUI();
}

void VehicleUpgrade::takeRecord() {
    const economy::VehicleData* data = vehicleSelection ? vehicleSelection->vehicleData.get() : nullptr;
    // Without a selection or a shown vehicle the record becomes null, so no earlier vehicle's
    // record lingers.
    vehicleInfo = data ? data->info : nullptr;
}

void VehicleUpgrade::Upgrade() {
    // The record of the vehicle on show now, so a step is never paid into another vehicle's record.
    takeRecord();
    if (!vehicleInfo) {
        return;
    }
    if (vehicleInfo->VehicleLocked) {
        // The upgrade would stay with a vehicle the player cannot drive.
        platform::log::game("Buy this vehicle before you upgrade it");
        return;
    }
    switch (upgradeType) {
        case Speed:
            UpgradeSpeed();
            break;
        case Brake:
            UpgradeBrake();
            break;
        case Handling:
            UpgradeHandling();
            break;
        case Acceleration:
            // Acceleration and TopSpeed have no method of their own; vehicleInfo was tested above,
            // so its members can be read directly.
            UpgradeValue(vehicleInfo->accelerationValue.get());
            break;
        case TopSpeed:
            UpgradeValue(vehicleInfo->topspeedValue.get());
            break;
        case NOS:
            EquiptNos();
            break;
        case Turbo:
            EquiptTurbo();
            break;
    }
}

void VehicleUpgrade::UpgradeSpeed() {
    if (vehicleInfo) {
        UpgradeValue(vehicleInfo->speedValue.get());
    }
}

void VehicleUpgrade::UpgradeBrake() {
    if (vehicleInfo) {
        UpgradeValue(vehicleInfo->brakeValue.get());
    }
}

void VehicleUpgrade::UpgradeHandling() {
    if (vehicleInfo) {
        UpgradeValue(vehicleInfo->handlingValue.get());
    }
}

bool VehicleUpgrade::buy(std::int32_t price, const std::function<void(economy::VehicleInfo&)>& change) {
    // The purchase goes to the selection's current holder, while the change functions write
    // through pointers taken from vehicleInfo. Both must mean the same record, which is why
    // Upgrade() calls takeRecord() first.
    economy::VehicleData* data = vehicleSelection ? vehicleSelection->vehicleData.get() : nullptr;
    if (!data) {
        return false;
    }
    using economy::Purchase;
    Purchase::Outcome outcome = Purchase::make(*data, price, change);
    // NotSaved is the one failure reported here; others only return false, and the caller then
    // skips its refresh.
    if (outcome == Purchase::Outcome::NotSaved) {
        if (VehicleUnlock* unlock = vehicleSelection->getComponent<VehicleUnlock>()) {
            unlock->ShowNotSaved();
        }
    }
    return outcome == Purchase::Outcome::Done;
}

void VehicleUpgrade::UpgradeValue(economy::UpgradalbeVehicleValue* mValue) {
    if (!mValue) {
        platform::log::warn("garage", "this vehicle's record has no value for this upgrade");
        return;
    }
    // Also keeps the division in the step below from dividing by zero: past this test at least one
    // step is left.
    if (mValue->currentUpgradeNo >= mValue->maxUpgradeNo) {
        platform::log::game("Your Vehicle is fully upgrade for this component");
        return;
    }
    // Cash equal to the price is enough. A negative price needs its own test, because Earning of 0
    // is not less than -5 and would pass the first comparison.
    if (economy::EconomyManager::Instance()->Earning < mValue->upgradePrice || mValue->upgradePrice < 0) {
        platform::log::game("You don't have enough earning to upgrade this component");
        return;
    }
    // An even share of the distance left, so the last step lands on the maximum. In 64 bits: a
    // record from the file may hold values whose distance does not fit 32.
    auto step = [mValue](economy::VehicleInfo&) {
        // Going from 10 to 20 in three steps, the shares are 10 / 3 = 3, 7 / 2 = 3 and 4 / 1 = 4,
        // giving 13, 16 and 20. Integer division drops the remainder, and the later steps make it
        // up because the share is worked out anew each time.
        const std::int64_t stepsLeft = std::int64_t{mValue->maxUpgradeNo} - mValue->currentUpgradeNo;
        const std::int64_t share = (std::int64_t{mValue->maxValue} - mValue->currentValue) / stepsLeft;
        // The share never exceeds the distance left, so the sum stays between the current value
        // and the maximum. currentUpgradeNo must rise only after stepsLeft has been read from it.
        mValue->currentValue = platform::math::clampToInt(static_cast<double>(mValue->currentValue + share));
        mValue->currentUpgradeNo += 1;
    };
    if (buy(mValue->upgradePrice, step)) {
        afterPurchase();
    }
}

void VehicleUpgrade::equip(economy::EquipteableVehicleValue* equipment) {
    if (!equipment) {
        platform::log::warn("garage", "this vehicle's record has no value for this equipment");
        return;
    }
    // Equipment is fitted once: isEquipt goes to true and is not cleared here, so a second click
    // ends before any charge.
    if (equipment->isEquipt) {
        platform::log::game("Your Vehicle is Equipt with this equipment");
        return;
    }
    // The same price rule as in UpgradeValue, negative prices included.
    if (economy::EconomyManager::Instance()->Earning < equipment->equiptPrice || equipment->equiptPrice < 0) {
        platform::log::game("You don't have enough earning to equipt this component");
        return;
    }
    if (buy(equipment->equiptPrice, [equipment](economy::VehicleInfo&) { equipment->isEquipt = true; })) {
        afterPurchase();
    }
}

void VehicleUpgrade::EquiptNos() {
    if (vehicleInfo) {
        equip(vehicleInfo->nos.get());
    }
}

void VehicleUpgrade::EquiptTurbo() {
    if (vehicleInfo) {
        equip(vehicleInfo->turbo.get());
    }
}

void VehicleUpgrade::afterPurchase() {
    UpdateUI();
    // The detail panel already holds this vehicle, so refreshing its contents is enough.
    if (vehicleSelection && vehicleSelection->vehicleDetail) {
        vehicleSelection->vehicleDetail->UpdateUI();
    }
}

void VehicleUpgrade::UpdateUI() {
    // Without a record, or without the value this button works on, the labels keep their previous
    // text.
    if (!vehicleInfo) {
        return;
    }
    // A type that names a stat shows its price and the number of steps done; equipmentOf is asked
    // only when statOf gives null.
    if (Stat stat = statOf(upgradeType)) {
        if (const economy::UpgradalbeVehicleValue* value = ((*vehicleInfo).*stat).get()) {
            setText(upgradePriceText, std::to_string(value->upgradePrice));
            setText(upgradeInfoText, std::to_string(value->currentUpgradeNo));
        }
    } else if (Equipment slot = equipmentOf(upgradeType)) {
        if (const economy::EquipteableVehicleValue* equipment = ((*vehicleInfo).*slot).get()) {
            setText(upgradePriceText, std::to_string(equipment->equiptPrice));
            // Equipment has no step count, so the label that shows steps for a stat shows its
            // fitted state.
            setText(upgradeInfoText, equipment->isEquipt ? "On" : "Off");
        }
    }
}

}  // namespace garage
