#pragma once

#include <memory>

#include "economy/vehicle_info.h"
#include "platform/core/world.h"
#include "platform/ui/sprite.h"

namespace economy {

// The record of one vehicle the garage offers, on the vehicle's object in the menu scene. The
// record is shared: the save component's array and the garage hold this same record, so a change
// made through any of them is what the next save writes. The object's parent carries the
// SaveLoadVehiclesData that saves it.
class VehicleData final : public platform::Behaviour {
public:
    std::shared_ptr<platform::Sprite> VehicleDetailImage;  // picture for the garage's detail panel
    std::shared_ptr<VehicleInfo> info = std::make_shared<VehicleInfo>();  // replaced by the loaded record

    // Marks the vehicle bought and saves every record.
    void UnlockVehicle();
    // Saves every record through the parent's SaveLoadVehiclesData.
    void Save();

    void setVehicleInfo(std::shared_ptr<VehicleInfo> value);
    std::shared_ptr<VehicleInfo> getVehicleInfo() const;

    static platform::Reflect<VehicleData> reflect();
};

}  // namespace economy
