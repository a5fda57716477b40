/*
 * Carries out a garage purchase so that the cash and the vehicle record end up agreeing, even when
 * a write fails or the process stops halfway. make changes the record in memory, stores the
 * reduced cash together with a text form of that record, and then has the saver write the save
 * file. If that file cannot be written, it tries to undo both. completePending runs at the menu's
 * start, reads the text left behind and puts the record back into its vehicle; it leaves the cash
 * alone, since that was already taken when the text was stored.
 */
#include "economy/purchase.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "economy/economy_manager.h"
#include "economy/save_load_vehicles_data.h"
#include "economy/vehicle_data.h"
#include "economy/vehicle_save_file.h"
#include "platform/core/log.h"
#include "platform/store/prefs.h"
#include "progress/keys.h"

namespace economy {

namespace {

constexpr const char* kCategory = "economy";

}  // namespace

// Vehicle 2 gives "2 " followed by its JSON. decodePending splits at the first space, so spaces
// inside the JSON do no harm.
std::string Purchase::encodePending(int index, const VehicleInfo& record) {
    return std::to_string(index) + " " + vehicleToJson(&record).dump();
}

// `why` must not be null. `record` is written only on success, but `index` may already hold a
// parsed number when the result is false.
bool Purchase::decodePending(const std::string& text, int& index, VehicleInfo& record, std::string* why) {
    const std::size_t space = text.find(' ');
    const char* end = text.data() + (space == std::string::npos ? text.size() : space);
    auto parsed = std::from_chars(text.data(), end, index);
    // The number has to fill everything before the space: "12x {}" stops at the x and is refused,
    // as are a missing number, one too large for an int and "-1".
    if (space == std::string::npos || parsed.ec != std::errc() || parsed.ptr != end || index < 0) {
        *why = "expected a vehicle number and a record";
        return false;
    }
    // The last argument turns exceptions off, so broken JSON comes back as a discarded value.
    nlohmann::json json = nlohmann::json::parse(text.begin() + static_cast<std::ptrdiff_t>(space) + 1,
                                                text.end(), nullptr, false);
    if (json.is_discarded()) {
        *why = "the record is not JSON";
        return false;
    }
    std::optional<VehicleInfo> decoded = vehicleFromJson(json, why);
    if (!decoded) {
        return false;
    }
    record = std::move(*decoded);
    return true;
}

Purchase::Outcome Purchase::make(VehicleData& vehicle, std::int32_t price,
                                 const std::function<void(VehicleInfo&)>& change) {
    platform::Object* parent = vehicle.object().parent();
    SaveLoadVehiclesData* saver = parent ? parent->getComponent<SaveLoadVehiclesData>() : nullptr;
    if (!saver || !vehicle.info) {
        platform::log::warn(kCategory,
                            "purchase refused: vehicle \"" + vehicle.object().path() +
                                "\" has no record or no SaveLoadVehiclesData on its parent to save it");
        return Outcome::NotSaved;
    }
    EconomyManager* economy = EconomyManager::Instance();
    // Cash of 300 covers a price of 300 and leaves 0; 301 is refused. Tested before `change` runs,
    // so a refusal leaves the record untouched.
    if (price < 0 || economy->Earning < price) {
        return Outcome::NotEnoughCash;
    }
    VehicleInfo& record = *vehicle.info;
    // `record` refers to the vehicle's live record, so its old values have to be copied before
    // `change` overwrites them.
    const VehicleInfo before = copyValues(record);
    change(record);
    // The position among the siblings is what completePending later looks up among the children of
    // VehiclesParent, so the vehicles must keep their order between runs.
    const int index = vehicle.object().siblingIndex();
    // The record is encoded after `change`, because the stored text has to describe the vehicle as
    // bought.
    if (!economy->SpendEarningWith(price, progress::kPendingPurchase, encodePending(index, record))) {
        assignValues(record, before);
        platform::log::warn(kCategory, "purchase not made: the cash could not be stored (" +
                                           platform::prefs(vehicle.world()).writeError() + ")");
        return Outcome::NotSaved;
    }
    // Collects the records from the vehicles themselves, including the one just changed, and
    // clears the pending text once the file is written.
    if (saver->saveRecords()) {
        return Outcome::Done;
    }
    // The empty text goes in with the returned cash; left in place, the old one would hand over
    // the vehicle's new state at the next start without payment. The record is restored only after
    // this succeeds, since otherwise the store still holds the purchase.
    if (economy->RefundEarningWith(price, progress::kPendingPurchase, "")) {
        assignValues(record, before);
        platform::log::warn(kCategory,
                            "purchase taken back: the vehicle records could not be saved; the cash is "
                            "given back");
        return Outcome::NotSaved;
    }
    // The store holds the cash taken and the record: the purchase stands and the next start of
    // the menu writes the save file from the store.
    platform::log::warn(kCategory,
                        "the vehicle records could not be saved and the cash could not be given back; "
                        "the purchase is kept and saved at the next start");
    return Outcome::Done;
}

// False also covers a text that cannot be used and a save that failed, not just the case of
// nothing pending.
bool Purchase::completePending(SaveLoadVehiclesData& saver) {
    const std::string text = platform::prefs(saver.world()).getString(progress::kPendingPurchase, "");
    if (text.empty()) {
        return false;
    }
    int index = 0;
    VehicleInfo record;
    std::string why;
    platform::Object* parent = saver.VehiclesParent.get();
    if (!decodePending(text, index, record, &why)) {
        // Logged whole, since the next save clears it.
        platform::log::warn(kCategory, "a purchase cut short cannot be completed: \"" +
                                           std::string(progress::kPendingPurchase) +
                                           "\" of the preference store is unreadable (" + why +
                                           "): " + text.substr(0, 4096));
        return false;
    }
    // decodePending has already refused negative numbers, so only the upper end is tested: with 5
    // children, index 4 is the last and appears in the log as vehicle 5.
    platform::Object* child = parent && index < parent->childCount() ? parent->child(index) : nullptr;
    VehicleData* data = child ? child->getComponent<VehicleData>() : nullptr;
    if (!data || !data->info) {
        platform::log::warn(kCategory, "a purchase cut short cannot be completed: no vehicle " +
                                           std::to_string(index + 1) + ": " + text.substr(0, 4096));
        return false;
    }
    // Has to come before saveRecords, which reads the records back from the vehicles. If that save
    // fails, the pending text stays for the next start.
    assignValues(*data->info, record);
    platform::log::info(kCategory, "completed a purchase for vehicle " + std::to_string(index + 1) +
                                       " that the last run paid for and could not save");
    return saver.saveRecords();
}

}  // namespace economy
