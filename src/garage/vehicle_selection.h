#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace economy {
class VehicleData;
}
namespace menus {
class SelectionManager;
}

namespace garage {

class VehicleDetail;
class UpgradeDialogue;
class VehicleUnlock;

// The garage screen: one vehicle of a fixed list on show at a time, the arrows that step through
// the list (buttons and the Left/Right keys), lock and buy, and the way on to the level list that
// chooses the shown vehicle for play.
class VehicleSelection final : public platform::Behaviour {
public:
    platform::Ref<menus::SelectionManager> selectionManager;  // the menu's screen switcher
    platform::Ref<economy::VehicleData> vehicleData;          // the shown vehicle's record holder
    std::vector<platform::Ref<platform::Object>> Vehicles;    // vehicle number n is element n - 1
    std::int32_t selectedVehicle = 0;                         // index of the shown vehicle
    platform::Ref<VehicleDetail> vehicleDetail;               // the detail panel
    platform::Ref<UpgradeDialogue> upgradeDialogue;           // the upgrade panel's opener
    platform::Ref<platform::Object> leftButton;
    platform::Ref<platform::Object> rightButton;
    platform::Ref<platform::Object> lockImage;      // shown while the shown vehicle is locked
    platform::Ref<platform::Object> upgradeButton;  // shown for an unlocked vehicle only
    platform::Ref<platform::Object> buyButton;      // shown while locked and affordable

    void LeftArrowButtonFunction();
    void RightArrowButtonFunction();
    // Buys the shown vehicle at once when it is locked and the cash is more than its price.
    void BuyVehicle();
    // Stores the shown vehicle under "Vehicle" and goes on to the level list, if it is unlocked.
    void Select();
    // Goes on to the level list; stores the shown vehicle first when it is unlocked.
    void Next();
    void Back();
    void UpdateUI();
    // Shows both arrows inside the list, hides the one that would step past an end.
    void setLeftRightButtons(std::int32_t number, std::int32_t min, std::int32_t max);

    // The index of the last vehicle, -1 for an empty list.
    std::int32_t lastIndex() const;

    static platform::Reflect<VehicleSelection> reflect();

protected:
    // When the screen is first shown: opens on the stored vehicle.
    void onCreate() override;
    // Keys: Left/Right step through the list, Return goes on to the level list.
    void onFrame() override;

private:
    // Shows only the vehicle at `index` and takes its record.
    void show(std::int32_t index);
    void step(std::int32_t delta);
    // The upgrade panel or a purchase dialog is open: the list stays where it is.
    bool dialogOpen() const;
    void storeShownVehicleIfUnlocked();
    void showLevelSelection();
};

}  // namespace garage
