/*
 * Copies a vehicle's record into the detail panel whenever a vehicle is handed over or UpdateUI is
 * called. Nothing here watches the record, so a change to its values shows only after another
 * UpdateUI. Each widget is optional and is skipped when empty.
 */
#include "garage/vehicle_detail.h"

#include <memory>
#include <string>

#include "economy/vehicle_data.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "widgets/i_bar.h"

namespace garage {

namespace {

using Stat = std::shared_ptr<economy::UpgradalbeVehicleValue> economy::VehicleInfo::*;

// The pointer to member picks which stat of the record to read, so one function serves all the
// bars filled here. The stat itself may be null.
void fill(const platform::Ref<widgets::iBar>& bar, const economy::VehicleInfo& info, Stat stat) {
    const economy::UpgradalbeVehicleValue* value = (info.*stat).get();
    if (!bar || !value) {
        return;
    }
    bar->CurrentValue(static_cast<float>(value->currentValue));
    bar->MaxValue(static_cast<float>(value->maxValue));
}

}  // namespace

platform::Reflect<VehicleDetail> VehicleDetail::reflect() {
    return platform::Reflect<VehicleDetail>("VehicleDetail")
        .field("VehicleDetailImage", &VehicleDetail::VehicleDetailImage)
        .field("vehicleData", &VehicleDetail::vehicleData)
        .field("speedBar", &VehicleDetail::speedBar)
        .field("brakeBar", &VehicleDetail::brakeBar)
        .field("handlingBar", &VehicleDetail::handlingBar)
        .field("accelerationBar", &VehicleDetail::accelerationBar)
        .field("suspentionBar", &VehicleDetail::suspentionBar)
        .field("engineBar", &VehicleDetail::engineBar)
        .field("turboBar", &VehicleDetail::turboBar)
        .field("topSpeedBar", &VehicleDetail::topSpeedBar)
        .field("VehicleNameText", &VehicleDetail::VehicleNameText)
        .field("VehiclePriceText", &VehicleDetail::VehiclePriceText)
        .method("UpdateUI", &VehicleDetail::UpdateUI);
}

void VehicleDetail::VehicleData(economy::VehicleData* value) {
    vehicleData = value;
    UpdateUI();
}

void VehicleDetail::UpdateUI() {
    const economy::VehicleData* data = vehicleData.get();
    // Without a vehicle the panel is not cleared; it keeps what it last showed.
    if (!data) {
        return;
    }
    // The picture belongs to the vehicle data, not its record, so it is updated even when the
    // record is missing and the name, price and bars stay unchanged.
    if (VehicleDetailImage) {
        VehicleDetailImage->sprite = data->VehicleDetailImage;
    }
    const economy::VehicleInfo* info = data->info.get();
    if (!info) {
        return;
    }
    if (VehicleNameText) {
        // A missing name blanks the label, so the previous vehicle's name does not linger.
        VehicleNameText->text = info->VehicleName.value_or(std::string());
    }
    if (VehiclePriceText) {
        VehiclePriceText->text = std::to_string(info->Price);
    }
    fill(speedBar, *info, &economy::VehicleInfo::speedValue);
    fill(brakeBar, *info, &economy::VehicleInfo::brakeValue);
    fill(handlingBar, *info, &economy::VehicleInfo::handlingValue);
    fill(engineBar, *info, &economy::VehicleInfo::engineValue);
    fill(suspentionBar, *info, &economy::VehicleInfo::suspentionValue);
    fill(turboBar, *info, &economy::VehicleInfo::turboValue);
}

}  // namespace garage
