// The JSON Lines form of the save file's records (declared in vehicle_save_file.h).
#include <array>
#include <limits>

#include "economy/vehicle_save_file.h"

namespace economy {

namespace {

using ordered_json = nlohmann::ordered_json;
using json = nlohmann::json;

ordered_json statToJson(const UpgradalbeVehicleValue* s) {
    if (!s) {
        return nullptr;
    }
    ordered_json j = ordered_json::object();
    j["currentValue"] = s->currentValue;
    j["maxValue"] = s->maxValue;
    j["upgradePrice"] = s->upgradePrice;
    j["currentUpgradeNo"] = s->currentUpgradeNo;
    j["maxUpgradeNo"] = s->maxUpgradeNo;
    return j;
}

ordered_json gearToJson(const EquipteableVehicleValue* e) {
    if (!e) {
        return nullptr;
    }
    ordered_json j = ordered_json::object();
    j["equiptPrice"] = e->equiptPrice;
    j["isEquipt"] = e->isEquipt;
    return j;
}

// Reads the fields of one JSON object; the first problem is kept with its JSON pointer.
class Fields {
public:
    // Keeps references to `j` and `why`, so both must outlive this object. A value that is no
    // object fails at once, and get() then stops before it searches for a key.
    Fields(const json& j, std::string path, std::string* why) : j_(j), path_(std::move(path)), why_(why) {
        if (!j.is_object()) {
            fail(path_, "expected an object, got " + std::string(j.type_name()));
        }
    }

    bool ok() const { return ok_; }

    // Returns null for a missing key, and for any key once something has failed, so callers can
    // read a row of fields and check ok() once at the end. The pointer leads into the JSON value
    // itself, not to a copy.
    const json* get(const char* key) {
        if (!ok_) {
            return nullptr;
        }
        auto it = j_.find(key);
        if (it == j_.end()) {
            fail(path_ + "/" + key, "missing");
            return nullptr;
        }
        return &*it;
    }

    void int32(const char* key, std::int32_t& out) {
        const json* v = get(key);
        if (!v) {
            return;
        }
        bool fits = false;
        // The unsigned test must come first, because is_number_integer() is true for unsigned
        // values too: read as a signed 64-bit number, 18446744073709551615 would turn into -1 and
        // pass the range check. 2147483647 fits and 2147483648 does not; 1.0 is stored as a float,
        // takes neither branch and is refused.
        if (v->is_number_unsigned()) {
            fits = v->get<std::uint64_t>() <=
                   static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
        } else if (v->is_number_integer()) {
            auto n = v->get<std::int64_t>();
            fits = n >= std::numeric_limits<std::int32_t>::min() &&
                   n <= std::numeric_limits<std::int32_t>::max();
        }
        if (!fits) {
            fail(path_ + "/" + key, "expected a 32-bit integer, got " + v->dump());
            return;
        }
        out = static_cast<std::int32_t>(v->get<std::int64_t>());
    }

    void boolean(const char* key, bool& out) {
        const json* v = get(key);
        if (!v) {
            return;
        }
        if (!v->is_boolean()) {
            fail(path_ + "/" + key, "expected true or false, got " + v->dump());
            return;
        }
        out = v->get<bool>();
    }

    void fail(const std::string& where, const std::string& what) {
        // The first failure writes the message and a later one cannot replace it. `ok_` is cleared
        // even when the caller passed no `why`.
        if (ok_ && why_) {
            *why_ = (where.empty() ? "/" : where) + ": " + what;
        }
        ok_ = false;
    }

    const std::string& path() const { return path_; }

private:
    const json& j_;
    std::string path_;
    std::string* why_;
    bool ok_ = true;
};

// Refuses the first key of `j` that is not one of `keys`.
bool finishStrict(Fields& f, const json& j, std::initializer_list<const char*> keys) {
    // An earlier failure keeps its message. This also keeps values that are no objects away from
    // it.key(), which throws for them.
    if (!f.ok()) {
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : keys) {
            known = known || it.key() == k;
        }
        if (!known) {
            f.fail(f.path() + "/" + it.key(), "not a field of this record");
            return false;
        }
    }
    return true;
}

// A null leaves `*ok` as it was, so callers pass it in as true. On failure the object comes back
// partly filled, and the caller has to look at `*ok` before using it.
std::shared_ptr<UpgradalbeVehicleValue> statFromJson(const json& j, const std::string& path, std::string* why,
                                                     bool* ok) {
    if (j.is_null()) {
        return nullptr;
    }
    auto s = std::make_shared<UpgradalbeVehicleValue>();
    Fields f(j, path, why);
    f.int32("currentValue", s->currentValue);
    f.int32("maxValue", s->maxValue);
    f.int32("upgradePrice", s->upgradePrice);
    f.int32("currentUpgradeNo", s->currentUpgradeNo);
    f.int32("maxUpgradeNo", s->maxUpgradeNo);
    *ok =
        finishStrict(f, j, {"currentValue", "maxValue", "upgradePrice", "currentUpgradeNo", "maxUpgradeNo"});
    return s;
}

std::shared_ptr<EquipteableVehicleValue> gearFromJson(const json& j, const std::string& path,
                                                      std::string* why, bool* ok) {
    if (j.is_null()) {
        return nullptr;
    }
    auto e = std::make_shared<EquipteableVehicleValue>();
    Fields f(j, path, why);
    f.int32("equiptPrice", e->equiptPrice);
    f.boolean("isEquipt", e->isEquipt);
    *ok = finishStrict(f, j, {"equiptPrice", "isEquipt"});
    return e;
}

}  // namespace

nlohmann::ordered_json vehicleToJson(const VehicleInfo* v) {
    if (!v) {
        return nullptr;
    }
    ordered_json j = ordered_json::object();
    j["VehicleName"] = v->VehicleName ? ordered_json(*v->VehicleName) : ordered_json(nullptr);
    // The two tables are read in step: the name at index i is the key for the member pointer at
    // index i.
    for (std::size_t i = 0; i < std::size(kVehicleStats); ++i) {
        j[kVehicleStatNames[i]] = statToJson((v->*kVehicleStats[i]).get());
    }
    j["nos"] = gearToJson(v->nos.get());
    j["turbo"] = gearToJson(v->turbo.get());
    j["Price"] = v->Price;
    j["VehicleLocked"] = v->VehicleLocked;
    j["UpgradeNo"] = v->UpgradeNo;
    j["UpgradePrice"] = v->UpgradePrice;
    return j;
}

// Each record is written out in full, so a stat shared by two vehicles appears twice and comes
// back as two separate objects. An indent of -1 keeps a record on one line, and line breaks inside
// a name are escaped.
std::string vehiclesToJsonLines(const VehicleInfoArray& vehicles) {
    std::string out;
    for (const auto& v : vehicles) {
        // Names that are not valid UTF-8 (a damaged file) are shown with U+FFFD, not refused.
        out += vehicleToJson(v.get()).dump(-1, ' ', false, json::error_handler_t::replace);
        out += '\n';
    }
    return out;
}

// Problems are found in a fixed order: the name, the stats, the equipment, the plain fields, then
// unknown keys. Nested readers report through their own Fields, so `f` does not learn of their
// failures and `ok` carries them.
std::optional<VehicleInfo> vehicleFromJson(const nlohmann::json& j, std::string* why) {
    VehicleInfo v;
    Fields f(j, "", why);
    if (const json* name = f.get("VehicleName")) {
        if (name->is_string()) {
            v.VehicleName = name->get<std::string>();
        } else if (!name->is_null()) {
            f.fail("/VehicleName", "expected a string or null, got " + name->dump());
        }
    }
    bool ok = f.ok();
    for (std::size_t i = 0; i < std::size(kVehicleStats) && ok; ++i) {
        if (const json* s = f.get(kVehicleStatNames[i])) {
            v.*kVehicleStats[i] = statFromJson(*s, std::string("/") + kVehicleStatNames[i], why, &ok);
        }
        // A missing stat fails in `f` without touching `ok`, so both are joined here.
        ok = ok && f.ok();
    }
    if (ok) {
        if (const json* g = f.get("nos")) {
            v.nos = gearFromJson(*g, "/nos", why, &ok);
        }
    }
    if (ok) {
        if (const json* g = f.get("turbo")) {
            v.turbo = gearFromJson(*g, "/turbo", why, &ok);
        }
    }
    // Must return before the reads below: `f` may still be ok after a nested failure, and a second
    // problem would then overwrite the message in `why`.
    if (!ok) {
        return std::nullopt;
    }
    f.int32("Price", v.Price);
    f.boolean("VehicleLocked", v.VehicleLocked);
    f.int32("UpgradeNo", v.UpgradeNo);
    f.int32("UpgradePrice", v.UpgradePrice);
    // A new field has to be listed here as well as read above, or records that carry it are
    // refused.
    if (!finishStrict(f, j,
                      {"VehicleName", "speedValue", "accelerationValue", "brakeValue", "handlingValue",
                       "topspeedValue", "suspentionValue", "engineValue", "turboValue", "nos", "turbo",
                       "Price", "VehicleLocked", "UpgradeNo", "UpgradePrice"})) {
        return std::nullopt;
    }
    return v;
}

std::optional<VehicleInfoArray> vehiclesFromJsonLines(std::string_view text, JsonError* error) {
    VehicleInfoArray out;
    std::size_t lineNo = 0;
    // Captures `lineNo` by reference, so the message carries the line reached at the time of the
    // call. One bad line rejects the whole text.
    auto fail = [&](std::string message) -> std::optional<VehicleInfoArray> {
        if (error) {
            error->line = lineNo;
            error->message = "line " + std::to_string(lineNo) + ": " + message;
        }
        return std::nullopt;
    };
    while (!text.empty()) {
        ++lineNo;
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without the npos test, end + 1 would wrap to 0 and the last line would be read again
        // forever.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.find_first_not_of(" \t") == std::string_view::npos) {
            continue;
        }
        json j;
        try {
            j = json::parse(line);
        } catch (const json::parse_error& e) {
            return fail(e.what());
        } catch (const json::out_of_range& e) {
            // "number overflow parsing '1e400'": a number no double holds.
            std::string what = e.what();
            return fail("a number that does not fit a double (" + what.substr(what.find(']') + 2) + ")");
        }
        // A null line fills a slot with an empty record, while a blank line adds no slot.
        if (j.is_null()) {
            out.push_back(nullptr);
            continue;
        }
        std::string why;
        std::optional<VehicleInfo> v = vehicleFromJson(j, &why);
        if (!v) {
            return fail(why);
        }
        out.push_back(std::make_shared<VehicleInfo>(std::move(*v)));
    }
    return out;
}

}  // namespace economy
