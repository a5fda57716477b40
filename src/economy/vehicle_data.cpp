/*
 * Holds one vehicle's record and passes each save on to the SaveLoadVehiclesData found on the
 * parent object, which writes the records of all its vehicles.
 */
#include "economy/vehicle_data.h"

#include <utility>

#include "economy/save_load_vehicles_data.h"
#include "platform/core/log.h"

namespace economy {

platform::Reflect<VehicleData> VehicleData::reflect() {
    return platform::Reflect<VehicleData>("VehicleData")
        .field("VehicleDetailImage", &VehicleData::VehicleDetailImage)
        .field("info", &VehicleData::info)
        .method("UnlockVehicle", &VehicleData::UnlockVehicle)
        .method("Save", &VehicleData::Save);
}

void VehicleData::UnlockVehicle() {
    // Without a record there is nothing to unlock, but the save below still runs for the other
    // vehicles.
    if (info) {
        info->VehicleLocked = false;
    }
    Save();
}

void VehicleData::Save() {
    platform::Object* parent = object().parent();
    SaveLoadVehiclesData* saver = parent ? parent->getComponent<SaveLoadVehiclesData>() : nullptr;
    // Covers both a vehicle without a parent and a parent without the component.
    if (!saver) {
        platform::log::warn("economy", "vehicle \"" + object().path() +
                                           "\" not saved: its parent has no SaveLoadVehiclesData");
        return;
    }
    saver->Save();
}

void VehicleData::setVehicleInfo(std::shared_ptr<VehicleInfo> value) {
    info = std::move(value);
}

std::shared_ptr<VehicleInfo> VehicleData::getVehicleInfo() const {
    return info;
}

}  // namespace economy
