#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "economy/vehicle_info.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace platform {
class Button;
class Label;
}  // namespace platform

namespace garage {

class VehicleSelection;

// One button of the garage's upgrade panel: raises one stat of the shown vehicle by a step, or
// fits one piece of equipment, for cash, and saves the records.
class VehicleUpgrade final : public platform::Behaviour {
public:
    enum UpgradeType : std::int32_t {
        Speed = 0,
        Brake = 1,
        Handling = 2,
        Acceleration = 3,
        TopSpeed = 4,
        NOS = 5,
        Turbo = 6,
    };

    UpgradeType upgradeType = Speed;
    platform::Ref<VehicleSelection> vehicleSelection;   // source of the shown vehicle
    platform::Ref<platform::Label> upgradePriceText;    // price of the next step or of the equipment
    platform::Ref<platform::Label> upgradeInfoText;     // steps done, or "On" / "Off"
    platform::Ref<platform::Button> m_Button;           // the button on this object, found at start
    std::shared_ptr<economy::VehicleInfo> vehicleInfo;  // the shown vehicle's record

    // The click: the step or fitting of this button's type, on the shown vehicle's record.
    void Upgrade();
    void UpgradeSpeed();
    void UpgradeBrake();
    void UpgradeHandling();
    // One step toward the stat's maximum: an even share of the remaining distance.
    void UpgradeValue(economy::UpgradalbeVehicleValue* mValue);
    void EquiptNos();
    void EquiptTurbo();
    void UpdateUI();

    friend auto reflectEnum(UpgradeType) {
        return platform::Enum<UpgradeType>("UpgradeType")
            .value("Speed", Speed)
            .value("Brake", Brake)
            .value("Handling", Handling)
            .value("Acceleration", Acceleration)
            .value("TopSpeed", TopSpeed)
            .value("NOS", NOS)
            .value("Turbo", Turbo);
    }

    static platform::Reflect<VehicleUpgrade> reflect();

protected:
    // Before the first frame: listens to the button and shows the shown vehicle's record.
    void onStart() override;
    // Each time the panel opens: takes the record of the vehicle shown now.
    void onEnable() override;

private:
    void takeRecord();
    void equip(economy::EquipteableVehicleValue* equipment);
    // Takes `price` from the cash and makes `change` to the shown vehicle's record, both saved
    // (economy::Purchase); false, with nothing changed, when that cannot be done.
    bool buy(std::int32_t price, const std::function<void(economy::VehicleInfo&)>& change);
    // Refreshes this button and the detail panel.
    void afterPurchase();
};

}  // namespace garage
