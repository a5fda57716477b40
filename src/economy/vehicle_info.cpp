/*
 * Compares vehicle records by value, for one record or a whole array, following the pointers
 * instead of comparing addresses.
 */
#include "economy/vehicle_info.h"

namespace economy {

namespace {

template <class T>
bool samePointee(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) {
    // Null equals only null, so a missing stat differs from a stat whose numbers are all 0.
    return a && b ? *a == *b : !a && !b;
}

}  // namespace

bool sameValues(const VehicleInfo* a, const VehicleInfo* b) {
    if (!a || !b) {
        return !a && !b;
    }
    for (auto field : kVehicleStats) {
        if (!samePointee(a->*field, b->*field)) {
            return false;
        }
    }
    return a->VehicleName == b->VehicleName && samePointee(a->nos, b->nos) &&
           samePointee(a->turbo, b->turbo) && a->Price == b->Price && a->VehicleLocked == b->VehicleLocked &&
           a->UpgradeNo == b->UpgradeNo && a->UpgradePrice == b->UpgradePrice;
}

bool sameValues(const VehicleInfoArray& a, const VehicleInfoArray& b) {
    if (a.size() != b.size()) {
        return false;
    }
    // Slots are compared by position, so the same records in another order are not equal.
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!sameValues(a[i].get(), b[i].get())) {
            return false;
        }
    }
    return true;
}

}  // namespace economy
