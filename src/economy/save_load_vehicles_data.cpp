#include "economy/save_load_vehicles_data.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "economy/purchase.h"
#include "economy/vehicle_data.h"
#include "economy/vehicle_save_file.h"
#include "platform/core/log.h"
#include "platform/store/data_folder.h"
#include "platform/store/prefs.h"
#include "progress/keys.h"

namespace economy {

namespace {

constexpr const char* kCategory = "economy";

// Without a data folder the path would be "/vehiclesInfo.dat" at the root of the file system.
bool haveDataFolder(const char* what) {
    if (platform::persistentDataPath().empty()) {
        platform::log::warn(kCategory,
                            std::string("vehicle records not ") + what + ": no data folder is open");
        return false;
    }
    return true;
}

// Set when a save file that cannot be read could not be moved aside either: saving over it would
// destroy what it holds. The reason, for the log; empty while saves may go ahead.
std::string& savesRefused() {
    static std::string reason;
    return reason;
}

}  // namespace

platform::Ref<SaveLoadVehiclesData> SaveLoadVehiclesData::instance;
VehicleInfoArray SaveLoadVehiclesData::vehiclesInfo;

platform::Reflect<SaveLoadVehiclesData> SaveLoadVehiclesData::reflect() {
    return platform::Reflect<SaveLoadVehiclesData>("SaveLoadVehiclesData")
        .field("VehiclesParent", &SaveLoadVehiclesData::VehiclesParent)
        .method("Load", &SaveLoadVehiclesData::Load)
        .method("Save", &SaveLoadVehiclesData::Save)
        .method("GetValuesFromScripts", &SaveLoadVehiclesData::GetValuesFromScripts)
        .method("SetValuesToScripts", &SaveLoadVehiclesData::SetValuesToScripts);
}

std::string SaveLoadVehiclesData::savePath() {
    return platform::persistentDataPath() + "/" + kSaveFileName;
}

void SaveLoadVehiclesData::onStart() {
    Load();
}

void SaveLoadVehiclesData::Load() {
    if (!haveDataFolder("loaded")) {
        return;
    }
    const std::string path = savePath();
    std::error_code ec;
    savesRefused().clear();
    if (!std::filesystem::exists(path, ec)) {
        platform::log::game("File Not Found");
        if (!Purchase::completePending(*this)) {
            Save();
        }
        return;
    }
    std::string why;
    std::optional<VehicleInfoArray> loaded = loadSaveFile(path, &why);
    if (!loaded) {
        // The scene's records stay. The next save would replace the file, and with it every
        // purchase it may still hold for someone to recover: it moves aside first.
        std::string asideWhy;
        if (std::optional<std::string> aside = platform::setAside(path, &asideWhy)) {
            platform::log::warn(kCategory, "vehicle records not loaded: " + why + "; set aside as " + *aside +
                                               " beside it, the garage starts from the game's own records");
        } else {
            savesRefused() =
                "the unreadable " + path + " could not be set aside (" + asideWhy + ") and is kept as it is";
            platform::log::warn(kCategory, "vehicle records not loaded: " + why + "; " + savesRefused() +
                                               ": nothing is saved until it is moved away");
        }
        Purchase::completePending(*this);
        return;
    }
    vehiclesInfo = std::move(*loaded);
    SetValuesToScripts();
    platform::log::game("Data Load");
    // A purchase the last run paid for and could not save, before the garage first reads a record.
    Purchase::completePending(*this);
}

void SaveLoadVehiclesData::Save() {
    saveRecords();
}

bool SaveLoadVehiclesData::saveRecords() {
    if (!haveDataFolder("saved")) {
        return false;
    }
    if (!savesRefused().empty()) {
        platform::log::warn(kCategory, "vehicle records not saved: " + savesRefused());
        return false;
    }
    if (!VehiclesParent) {
        // Writing no vehicles would throw away every stored record.
        platform::log::warn(
            kCategory, "vehicle records not saved: VehiclesParent of \"" + object().path() + "\" is not set");
        return false;
    }
    GetValuesFromScripts();
    if (std::optional<std::string> error = saveSaveFile(savePath(), vehiclesInfo)) {
        platform::log::warn(kCategory, "vehicle records not saved: " + *error);
        return false;
    }
    platform::log::game("Data Saved");
    platform::Prefs& store = platform::prefs(world());
    if (!store.getString(progress::kPendingPurchase, "").empty()) {
        // Should this write fail, the next start completes the same purchase again, which
        // changes nothing.
        store.setString(progress::kPendingPurchase, "");
    }
    return true;
}

void SaveLoadVehiclesData::GetValuesFromScripts() {
    platform::Object* parent = VehiclesParent.get();
    if (!parent) {
        platform::log::warn(kCategory, "VehiclesParent of \"" + object().path() + "\" is not set");
        return;
    }
    VehicleInfoArray records(static_cast<std::size_t>(parent->childCount()));
    for (int i = 0; i < parent->childCount(); ++i) {
        platform::Object* child = parent->child(i);
        if (VehicleData* data = child ? child->getComponent<VehicleData>() : nullptr) {
            records[static_cast<std::size_t>(i)] = data->info;
        }
    }
    vehiclesInfo = std::move(records);
}

void SaveLoadVehiclesData::SetValuesToScripts() {
    platform::Object* parent = VehiclesParent.get();
    if (!parent) {
        platform::log::warn(kCategory, "VehiclesParent of \"" + object().path() + "\" is not set");
        return;
    }
    const std::size_t count = std::min(vehiclesInfo.size(), static_cast<std::size_t>(parent->childCount()));
    for (std::size_t i = 0; i < count; ++i) {
        platform::Object* child = parent->child(static_cast<int>(i));
        VehicleData* data = child ? child->getComponent<VehicleData>() : nullptr;
        // A null record would leave the garage a vehicle without a record; the scene's stays instead.
        if (data && vehiclesInfo[i]) {
            data->info = vehiclesInfo[i];
        }
    }
}

}  // namespace economy
