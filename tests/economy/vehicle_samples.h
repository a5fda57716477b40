/*
 * Builds vehicle records whose values follow from a seed, for tests that need to tell vehicles
 * apart. garage numbers its vehicles from seed 1, and cases collects named arrays that reach the
 * edges of the file format: long and missing names, extreme integers, runs of nulls and absent
 * parts. Each call makes new objects, so a test may change its records freely.
 */
#pragma once

#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/vehicle_info.h"

// Vehicle records for the save-file tests and the benchmark.
namespace samples {

using economy::EquipteableVehicleValue;
using economy::UpgradalbeVehicleValue;
using economy::VehicleInfo;
using economy::VehicleInfoArray;

inline std::shared_ptr<UpgradalbeVehicleValue> stat(std::int32_t base) {
    // Base 10 gives current value 10, maximum 50, price 150, 2 upgrades made and 5 possible.
    return std::make_shared<UpgradalbeVehicleValue>(
        UpgradalbeVehicleValue{base, base + 40, 100 + base * 5, base % 4, 4 + base % 3});
}

// A vehicle whose every field depends on `seed`, so that vehicles differ.
inline std::shared_ptr<VehicleInfo> vehicle(std::optional<std::string> name, std::int32_t seed) {
    auto v = std::make_shared<VehicleInfo>();
    v->VehicleName = std::move(name);
    std::int32_t i = 0;
    for (auto field : economy::kVehicleStats) {
        // shared_ptr has no operator for member pointers, hence get(). The eight stats use bases
        // from ten times the seed upward, so neighbouring seeds do not overlap: 10 to 17, then 20
        // to 27.
        v.get()->*field = stat(seed * 10 + i++);
    }
    v->nos = std::make_shared<EquipteableVehicleValue>(EquipteableVehicleValue{1000 + seed, seed % 2 == 0});
    v->turbo = std::make_shared<EquipteableVehicleValue>(EquipteableVehicleValue{2000 + seed, seed % 3 == 0});
    v->Price = 5000 * seed;
    // Odd seeds are locked, so the first vehicle of a garage is locked and the second is not.
    v->VehicleLocked = seed % 2 == 1;
    v->UpgradeNo = seed;
    v->UpgradePrice = 250 * seed;
    return v;
}

inline VehicleInfoArray garage(int count) {
    VehicleInfoArray out;
    for (int i = 0; i < count; ++i) {
        out.push_back(vehicle("Vehicle " + std::to_string(i + 1), i + 1));
    }
    return out;
}

// The name goes into SCOPED_TRACE, so a failure tells which array it came from.
struct Case {
    std::string name;
    VehicleInfoArray vehicles;
};

inline std::vector<Case> cases() {
    std::vector<Case> t;
    t.push_back({"one vehicle", {vehicle("Rally", 1)}});
    t.push_back({"five vehicles", garage(5)});

    std::string omegas;
    for (int i = 0; i < 75; ++i) {
        omegas += "\xce\xa9";  // Ω, two bytes each: 150 bytes, a two-byte length prefix
    }
    t.push_back({"six names in several scripts",
                 {vehicle("\xc5\xa0koda Octavia", 1),
                  vehicle("\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb8\xd1\x87 412", 2),
                  vehicle("\xe3\x83\x88\xe3\x83\xa8\xe3\x82\xbf "
                          "\xe3\x82\xb9\xe3\x83\x97\xe3\x83\xaa\xe3\x83\xb3\xe3\x82\xbf\xe3\x83\xbc",
                          3),
                  vehicle("\xd8\xb3\xd9\x8a\xd8\xa7\xd8\xb1\xd8\xa9 \xd8\xb3\xd8\xa8\xd8\xa7\xd9\x82", 4),
                  vehicle("\xf0\x9f\x9a\x97\xf0\x9f\x92\xa8 Turbo", 5), vehicle(omegas, 6)}});
    // The length prefix holds seven bits per byte, so two bytes reach 16383 and a name of 20000
    // bytes needs a third. The second name is there for the JSON text, where its quotes, backslash
    // and control characters need escapes.
    t.push_back({"names over 16 KiB and with escapes",
                 {vehicle(std::string(20000, 'n'), 1), vehicle("\"Quote\" \\ tab\t new\nline \x01", 2)}});

    auto extreme = vehicle("Extreme", 7);
    // Both ends of the 32-bit range in each stat, to show a wrong width or sign in either
    // direction.
    for (auto field : economy::kVehicleStats) {
        *(extreme.get()->*field) = {INT32_MIN, INT32_MAX, -1, 0, INT32_MAX};
    }
    *extreme->nos = {INT32_MIN, true};
    *extreme->turbo = {INT32_MAX, false};
    extreme->Price = INT32_MAX;
    extreme->UpgradeNo = INT32_MIN;
    extreme->UpgradePrice = -1;
    auto zero = std::make_shared<VehicleInfo>(*vehicle("Zero", 0));
    zero->Price = 0;
    t.push_back({"extreme integers", {extreme, zero}});

    t.push_back(
        {"a vehicle without a name", {vehicle(std::nullopt, 1), vehicle("", 2), vehicle("Named", 3)}});
    t.push_back({"one null element", {vehicle("First", 1), nullptr, vehicle("Third", 3)}});

    // Runs of 2, 3, 255, 256 and 300 nulls. The format has a short record whose count fits in one
    // byte and a longer one with a 32-bit count, so 255 and 256 lie on either side of the switch.
    // The last run ends the array with no vehicle after it.
    VehicleInfoArray runs = {nullptr, nullptr, vehicle("A", 1)};
    for (int i = 0; i < 3; ++i) runs.push_back(nullptr);
    runs.push_back(vehicle("B", 2));
    for (int i = 0; i < 255; ++i) runs.push_back(nullptr);
    runs.push_back(vehicle("C", 3));
    for (int i = 0; i < 256; ++i) runs.push_back(nullptr);
    runs.push_back(vehicle("D", 4));
    for (int i = 0; i < 300; ++i) runs.push_back(nullptr);
    t.push_back({"several adjacent null elements", runs});
    t.push_back({"only nulls", {nullptr, nullptr, nullptr}});
    t.push_back({"an empty array", {}});

    auto partial = vehicle("Partial", 4);
    // Stats and equipment are pointers and may be null, in the middle of the record as well as
    // near its end.
    partial->brakeValue = nullptr;
    partial->turboValue = nullptr;
    partial->nos = nullptr;
    t.push_back({"null stats and equipment", {partial}});
    return t;
}

}  // namespace samples
