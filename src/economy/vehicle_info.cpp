/*
 * Copies and compares vehicle records by value, through the pointers they hold. Both tasks walk
 * kVehicleStats for the stats and name the other fields one by one, so a field added to
 * VehicleInfo has to be added to assignValues and to the pointer form of sameValues.
 */
#include "economy/vehicle_info.h"

namespace economy {

namespace {

template <class T>
bool samePointee(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) {
    return a && b ? *a == *b : !a && !b;
}

// An existing target is overwritten where it stands, so its other holders see the change; if
// either side is null, the pointer itself changes, to a fresh copy or to null.
template <class T>
void assignPointee(std::shared_ptr<T>& to, const std::shared_ptr<T>& from) {
    if (to && from) {
        *to = *from;
    } else {
        to = from ? std::make_shared<T>(*from) : nullptr;
    }
}

}  // namespace

VehicleInfo copyValues(const VehicleInfo& from) {
    VehicleInfo out;
    // `out` starts with null pointers, so this gives it new objects instead of sharing those of
    // `from`.
    assignValues(out, from);
    return out;
}

void assignValues(VehicleInfo& to, const VehicleInfo& from) {
    for (auto field : kVehicleStats) {
        assignPointee(to.*field, from.*field);
    }
    assignPointee(to.nos, from.nos);
    assignPointee(to.turbo, from.turbo);
    to.VehicleName = from.VehicleName;
    to.Price = from.Price;
    to.VehicleLocked = from.VehicleLocked;
    to.UpgradeNo = from.UpgradeNo;
    to.UpgradePrice = from.UpgradePrice;
}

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
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!sameValues(a[i].get(), b[i].get())) {
            return false;
        }
    }
    return true;
}

}  // namespace economy
