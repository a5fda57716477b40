#pragma once

#include <string>

#include "economy/vehicle_info.h"
#include "platform/core/world.h"

namespace economy {

// Keeps the vehicle records of the menu scene in the save file "vehiclesInfo.dat" of the data
// folder. Record i belongs to child i of VehiclesParent, by position only. The file is loaded at
// the component's start and written whole by every save; a save replaces the file atomically, so
// a crash leaves the previous file or the new one.
class SaveLoadVehiclesData final : public platform::Behaviour {
public:
    // Declared for the garage; nothing sets it.
    static platform::Ref<SaveLoadVehiclesData> instance;

    platform::Ref<platform::Object> VehiclesParent;  // its children are the vehicles, in vehicle order

    // The records in child order, as last loaded or saved; the vehicles' own records, not copies.
    static VehicleInfoArray vehiclesInfo;

    // Reads the file into the vehicles' records; without a file, creates it from the scene's
    // records. A file that cannot be read leaves every record as the scene gave it.
    void Load();
    // Writes every vehicle's record to the file.
    void Save();
    // Save, telling whether the file was written. A purchase waiting in the store for this write
    // is then done, and its record in the store is cleared.
    bool saveRecords();
    // Builds vehiclesInfo from the vehicles: slot i is the record of child i (null without a
    // VehicleData).
    void GetValuesFromScripts();
    // Hands vehiclesInfo[i] to child i. Vehicles beyond the stored records, and those whose
    // stored record is null, keep the record they have.
    void SetValuesToScripts();

    // The data folder's path followed by "/vehiclesInfo.dat".
    static std::string savePath();

    static platform::Reflect<SaveLoadVehiclesData> reflect();

protected:
    // Before the menu scene's first frame, so the records are loaded before the garage opens.
    void onStart() override;
};

}  // namespace economy
