#pragma once

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace economy {
class VehicleData;
}
namespace platform {
class Image;
class Label;
}  // namespace platform
namespace widgets {
class iBar;
}

namespace garage {

// The garage's detail panel: the shown vehicle's picture, name, price and stat bars.
class VehicleDetail final : public platform::Behaviour {
public:
    platform::Ref<platform::Image> VehicleDetailImage;
    platform::Ref<economy::VehicleData> vehicleData;  // behind VehicleData()
    platform::Ref<widgets::iBar> speedBar;
    platform::Ref<widgets::iBar> brakeBar;
    platform::Ref<widgets::iBar> handlingBar;
    platform::Ref<widgets::iBar> accelerationBar;  // left as the scene sets it
    platform::Ref<widgets::iBar> suspentionBar;
    platform::Ref<widgets::iBar> engineBar;
    platform::Ref<widgets::iBar> turboBar;
    platform::Ref<widgets::iBar> topSpeedBar;  // left as the scene sets it
    platform::Ref<platform::Label> VehicleNameText;
    platform::Ref<platform::Label> VehiclePriceText;

    economy::VehicleData* VehicleData() const { return vehicleData.get(); }
    // Takes another vehicle and refreshes the panel.
    void VehicleData(economy::VehicleData* value);

    // Fills the panel from the vehicle's record; a stat the record lacks leaves its bar as it is.
    void UpdateUI();

    static platform::Reflect<VehicleDetail> reflect();
};

}  // namespace garage
