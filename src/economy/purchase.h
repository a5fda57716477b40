#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "economy/vehicle_info.h"

namespace economy {

class SaveLoadVehiclesData;
class VehicleData;

// A garage purchase (a vehicle, an upgrade step, fitted equipment) happens whole or not at all,
// across the preference store, which holds the cash, and the save file, which holds the records:
//   1. the new cash and the vehicle's new record go into the store in one transaction (under
//      progress::kPendingPurchase: "<vehicle index> <the record after the purchase, as JSON>");
//   2. the save file is replaced (atomically) with the new record;
//   3. the record in the store is cleared.
// A process that dies after 1 leaves the record in the store, and the next start of the menu
// completes the save from it before the garage shows (completePendingPurchase); the record is the
// vehicle's whole new state, so completing it twice changes nothing. When 1 fails nothing has
// changed; when 2 fails the cash is given back and the record taken back at once.
class Purchase {
public:
    enum class Outcome {
        Done,
        NotEnoughCash,  // the cash is below the price; nothing changed
        NotSaved,       // a store or the save file refused the write; nothing changed
    };

    // Takes `price` from the cash and makes `change` to the vehicle's record.
    static Outcome make(VehicleData& vehicle, std::int32_t price,
                        const std::function<void(VehicleInfo&)>& change);

    // At the menu's start, after the records have loaded: puts a purchase that the save file
    // does not hold yet into the records and saves them. True when one was completed.
    static bool completePending(SaveLoadVehiclesData& saver);

    // The store's text for vehicle `index` with `record`, and back.
    static std::string encodePending(int index, const VehicleInfo& record);
    static bool decodePending(const std::string& text, int& index, VehicleInfo& record, std::string* why);
};

}  // namespace economy
