#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/reflect.h"

// The garage's serialisable vehicle records. Field names and their order are part of the save
// file. The game shares records by reference (the vehicle object's VehicleData, the save
// component's array and the garage see one record), so records and their stats are held through
// std::shared_ptr: a file in which two vehicles refer to one stat object loads as two vehicles
// holding the same UpgradalbeVehicleValue. A null pointer is a null reference of the game.
namespace economy {

// One upgradable stat of a vehicle.
struct UpgradalbeVehicleValue {
    std::int32_t currentValue = 0;      // the stat's present value, on the 0-100 scale of the value bars
    std::int32_t maxValue = 0;          // the value that the last upgrade step reaches
    std::int32_t upgradePrice = 0;      // cash price of one upgrade step
    std::int32_t currentUpgradeNo = 0;  // upgrade steps done so far
    std::int32_t maxUpgradeNo = 0;      // upgrade steps available in all

    bool operator==(const UpgradalbeVehicleValue&) const = default;

    static auto reflect() {
        return platform::Reflect<UpgradalbeVehicleValue>("UpgradalbeVehicleValue")
            .field("currentValue", &UpgradalbeVehicleValue::currentValue)
            .field("maxValue", &UpgradalbeVehicleValue::maxValue)
            .field("upgradePrice", &UpgradalbeVehicleValue::upgradePrice)
            .field("currentUpgradeNo", &UpgradalbeVehicleValue::currentUpgradeNo)
            .field("maxUpgradeNo", &UpgradalbeVehicleValue::maxUpgradeNo);
    }
};

// One piece of equipment of a vehicle.
struct EquipteableVehicleValue {
    std::int32_t equiptPrice = 0;  // cash price of fitting it
    bool isEquipt = false;         // true once fitted

    bool operator==(const EquipteableVehicleValue&) const = default;

    static auto reflect() {
        return platform::Reflect<EquipteableVehicleValue>("EquipteableVehicleValue")
            .field("equiptPrice", &EquipteableVehicleValue::equiptPrice)
            .field("isEquipt", &EquipteableVehicleValue::isEquipt);
    }
};

// One vehicle's record, as the garage shows and the save file keeps it.
struct VehicleInfo {
    std::optional<std::string> VehicleName;  // name shown in the garage (UTF-8); nullopt: no name (null)
    std::shared_ptr<UpgradalbeVehicleValue> speedValue;
    std::shared_ptr<UpgradalbeVehicleValue> accelerationValue;
    std::shared_ptr<UpgradalbeVehicleValue> brakeValue;
    std::shared_ptr<UpgradalbeVehicleValue> handlingValue;
    std::shared_ptr<UpgradalbeVehicleValue> topspeedValue;
    std::shared_ptr<UpgradalbeVehicleValue> suspentionValue;
    std::shared_ptr<UpgradalbeVehicleValue> engineValue;
    std::shared_ptr<UpgradalbeVehicleValue> turboValue;
    std::shared_ptr<EquipteableVehicleValue> nos;    // nitrous equipment
    std::shared_ptr<EquipteableVehicleValue> turbo;  // turbo equipment
    std::int32_t Price = 0;                          // purchase price in cash
    bool VehicleLocked = false;                      // true until the vehicle is bought
    std::int32_t UpgradeNo = 0;                      // stored; never changed or read by the game
    std::int32_t UpgradePrice = 0;                   // stored; never changed or read by the game

    static auto reflect() {
        // Scene files only ever give a name, so reaching the name through reflection (the scene
        // loader, the dump) gives an absent one an empty string to be written or read.
        auto name = [](void* owner) -> void* {
            std::optional<std::string>& text = static_cast<VehicleInfo*>(owner)->VehicleName;
            if (!text) {
                text.emplace();
            }
            return &*text;
        };
        auto r = platform::Reflect<VehicleInfo>("VehicleInfo");
        r.fields_.push_back(platform::FieldInfo{"VehicleName", &platform::describe<std::string>(), name});
        return r.field("speedValue", &VehicleInfo::speedValue)
            .field("accelerationValue", &VehicleInfo::accelerationValue)
            .field("brakeValue", &VehicleInfo::brakeValue)
            .field("handlingValue", &VehicleInfo::handlingValue)
            .field("topspeedValue", &VehicleInfo::topspeedValue)
            .field("suspentionValue", &VehicleInfo::suspentionValue)
            .field("engineValue", &VehicleInfo::engineValue)
            .field("turboValue", &VehicleInfo::turboValue)
            .field("nos", &VehicleInfo::nos)
            .field("turbo", &VehicleInfo::turbo)
            .field("Price", &VehicleInfo::Price)
            .field("VehicleLocked", &VehicleInfo::VehicleLocked)
            .field("UpgradeNo", &VehicleInfo::UpgradeNo)
            .field("UpgradePrice", &VehicleInfo::UpgradePrice);
    }
};

// The eight stats in field order, for code that treats them alike.
inline constexpr std::shared_ptr<UpgradalbeVehicleValue> VehicleInfo::*kVehicleStats[] = {
    &VehicleInfo::speedValue,    &VehicleInfo::accelerationValue, &VehicleInfo::brakeValue,
    &VehicleInfo::handlingValue, &VehicleInfo::topspeedValue,     &VehicleInfo::suspentionValue,
    &VehicleInfo::engineValue,   &VehicleInfo::turboValue,
};
inline constexpr const char* kVehicleStatNames[] = {
    "speedValue",    "accelerationValue", "brakeValue",  "handlingValue",
    "topspeedValue", "suspentionValue",   "engineValue", "turboValue",
};

// The save component's array: one slot per vehicle, in vehicle order; a slot may be null.
using VehicleInfoArray = std::vector<std::shared_ptr<VehicleInfo>>;

// Values equal, field by field through the pointers (two nulls are equal); sharing is not compared.
bool sameValues(const VehicleInfo* a, const VehicleInfo* b);
bool sameValues(const VehicleInfoArray& a, const VehicleInfoArray& b);

// A record with stats and equipment of its own, holding the values of `from`.
VehicleInfo copyValues(const VehicleInfo& from);
// Puts the values of `from` into `to` in place: the stat and equipment objects that `to` has keep
// their identity, so every holder of `to` (the garage, the save component) sees the new values.
void assignValues(VehicleInfo& to, const VehicleInfo& from);

}  // namespace economy
