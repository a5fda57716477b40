/*
 * Converts vehicle records to and from the bytes of a save file, with JSON lines as the text form
 * for dumps and input. Saving runs from the records through GraphBuilder to a graph, then to bytes
 * and an atomic file write; loading runs back through the byte reader and RecordMapper. An object
 * met twice stays one object both ways, so vehicles that share a stat still share it after a round
 * trip. Loading is all or nothing: the first error ends it and no records are returned. The file
 * functions that return an optional string give an error text, and nullopt means success.
 */
#include "economy/vehicle_save_file.h"

#include <array>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <unordered_map>

#include "platform/store/data_folder.h"
#include "platform/store/nrbf_reader.h"
#include "platform/store/nrbf_writer.h"

namespace economy {

namespace nrbf = platform::nrbf;

namespace {

constexpr std::int32_t kLibraryId = 2;  // within the graph; the writer numbers it anew
// These names go into the class records and are compared by RecordMapper::object on loading, so
// after changing one, files that carry the old name would be rejected.
constexpr const char* kVehicleClass = "VehicleInfo";
constexpr const char* kStatClass = "UpgradalbeVehicleValue";
constexpr const char* kGearClass = "EquipteableVehicleValue";

// VehicleInfo's members in field order; stats are 1..8, equipment 9 and 10.
constexpr std::array<const char*, 15> kVehicleMembers = {
    "VehicleName",   "speedValue",      "accelerationValue", "brakeValue", "handlingValue",
    "topspeedValue", "suspentionValue", "engineValue",       "turboValue", "nos",
    "turbo",         "Price",           "VehicleLocked",     "UpgradeNo",  "UpgradePrice"};
// Same order as kStatFields: RecordMapper::stat uses one index for both lists, so entry 2 is
// upgradePrice in each. Reordering only one would put numbers into the wrong fields.
constexpr std::array<const char*, 5> kStatMembers = {"currentValue", "maxValue", "upgradePrice",
                                                     "currentUpgradeNo", "maxUpgradeNo"};
// Positions matter here too: RecordMapper::gear reads entry 0 as the price and entry 1 as the
// flag.
constexpr std::array<const char*, 2> kGearMembers = {"equiptPrice", "isEquipt"};

constexpr std::int32_t UpgradalbeVehicleValue::*kStatFields[] = {
    &UpgradalbeVehicleValue::currentValue, &UpgradalbeVehicleValue::maxValue,
    &UpgradalbeVehicleValue::upgradePrice, &UpgradalbeVehicleValue::currentUpgradeNo,
    &UpgradalbeVehicleValue::maxUpgradeNo};

// Members and types are matched by position, so both lists need the same length and order.
std::shared_ptr<const nrbf::ClassInfo> makeClass(const char* name, std::vector<std::string> members,
                                                 std::vector<nrbf::MemberType> types) {
    auto c = std::make_shared<nrbf::ClassInfo>();
    c->name = name;
    c->libraryId = kLibraryId;
    c->memberNames = std::move(members);
    c->memberTypes = std::move(types);
    return c;
}

// Built on the first call and then shared by every vehicle object. The types come to 15, matching
// kVehicleMembers: one string, eight stats, two pieces of equipment, then Int32, Boolean, Int32,
// Int32.
const std::shared_ptr<const nrbf::ClassInfo>& vehicleClass() {
    static const auto cls = [] {
        std::vector<nrbf::MemberType> types;
        types.push_back(nrbf::MemberType::ofString());
        for (int i = 0; i < 8; ++i) {
            types.push_back(nrbf::MemberType::ofClass(kStatClass, kLibraryId));
        }
        types.push_back(nrbf::MemberType::ofClass(kGearClass, kLibraryId));
        types.push_back(nrbf::MemberType::ofClass(kGearClass, kLibraryId));
        types.push_back(nrbf::MemberType::ofPrimitive(nrbf::PrimitiveType::Int32));
        types.push_back(nrbf::MemberType::ofPrimitive(nrbf::PrimitiveType::Boolean));
        types.push_back(nrbf::MemberType::ofPrimitive(nrbf::PrimitiveType::Int32));
        types.push_back(nrbf::MemberType::ofPrimitive(nrbf::PrimitiveType::Int32));
        return makeClass(kVehicleClass, {kVehicleMembers.begin(), kVehicleMembers.end()}, std::move(types));
    }();
    return cls;
}

// The stat members are all Int32, so one type is repeated; the 5 has to follow the length of
// kStatMembers.
const std::shared_ptr<const nrbf::ClassInfo>& statClass() {
    static const auto cls = makeClass(
        kStatClass, {kStatMembers.begin(), kStatMembers.end()},
        std::vector<nrbf::MemberType>(5, nrbf::MemberType::ofPrimitive(nrbf::PrimitiveType::Int32)));
    return cls;
}

const std::shared_ptr<const nrbf::ClassInfo>& gearClass() {
    static const auto cls = makeClass(kGearClass, {kGearMembers.begin(), kGearMembers.end()},
                                      {nrbf::MemberType::ofPrimitive(nrbf::PrimitiveType::Int32),
                                       nrbf::MemberType::ofPrimitive(nrbf::PrimitiveType::Boolean)});
    return cls;
}

// Builds the graph; one object per distinct shared_ptr target.
class GraphBuilder {
public:
    // Eleven addresses per vehicle can be looked up: the record, eight stats and two pieces of
    // equipment. The name is not counted, because it gets an id but no entry in ids_.
    GraphBuilder(nrbf::Graph& g, std::size_t vehicles) : g_(g) { ids_.reserve(vehicles * 11); }

    // Adds a vehicle with all it refers to and returns a reference to it. The values must be
    // pushed in the order of kVehicleMembers, since position alone ties them to their names. For a
    // first vehicle with nothing null or shared, the ids are 2 for the record, 3 for the name, 4
    // to 11 for the stats, and 12 and 13 for the equipment.
    nrbf::Value vehicle(const VehicleInfo& v) {
        // A record that fills two slots of the array is written once; the second slot gets a
        // reference to the same id.
        if (auto known = lookup(&v)) {
            return *known;
        }
        nrbf::Object o = classObject(vehicleClass(), &v);
        o.values.reserve(15);
        if (v.VehicleName) {
            nrbf::Object s;
            s.kind = nrbf::Object::Kind::String;
            s.id = ++next_;
            s.text = *v.VehicleName;
            o.values.push_back(nrbf::Value::reference(s.id));
            g_.add(std::move(s));
        } else {
            o.values.push_back(nrbf::Value::null());
        }
        for (auto field : kVehicleStats) {
            o.values.push_back(stat((v.*field).get()));
        }
        o.values.push_back(gear(v.nos.get()));
        o.values.push_back(gear(v.turbo.get()));
        o.values.push_back(nrbf::Value::of(nrbf::Primitive::ofInt32(v.Price)));
        o.values.push_back(nrbf::Value::of(nrbf::Primitive::ofBoolean(v.VehicleLocked)));
        o.values.push_back(nrbf::Value::of(nrbf::Primitive::ofInt32(v.UpgradeNo)));
        o.values.push_back(nrbf::Value::of(nrbf::Primitive::ofInt32(v.UpgradePrice)));
        return add(std::move(o));
    }

    std::int32_t newId() { return ++next_; }

private:
    nrbf::Graph& g_;
    std::int32_t next_ = 1;  // the root array is 1
    // Ids by object address, for all record types together. An address identifies an object only
    // while that object lives, so the vehicle array has to stay unchanged while the builder works.
    std::unordered_map<const void*, std::int32_t> ids_;

    std::optional<nrbf::Value> lookup(const void* p) const {
        auto it = ids_.find(p);
        if (it == ids_.end()) {
            return std::nullopt;
        }
        return nrbf::Value::reference(it->second);
    }

    // Takes the next id and registers the address at once. The object must therefore reach add
    // afterwards; otherwise a later lookup would return a reference to an object that the graph
    // lacks.
    nrbf::Object classObject(const std::shared_ptr<const nrbf::ClassInfo>& cls, const void* p) {
        nrbf::Object o;
        o.kind = nrbf::Object::Kind::Class;
        o.id = ++next_;
        o.cls = cls;
        ids_.emplace(p, o.id);
        return o;
    }

    nrbf::Value add(nrbf::Object o) {
        // Read before the move, after which the contents of `o` are no longer to be relied on.
        std::int32_t id = o.id;
        g_.add(std::move(o));
        return nrbf::Value::reference(id);
    }

    // A null stat becomes a null value, not an object. A stat met before gives its earlier
    // reference, so if vehicles 0 and 1 share one speedValue, both records carry the same id.
    nrbf::Value stat(const UpgradalbeVehicleValue* s) {
        if (!s) {
            return nrbf::Value::null();
        }
        if (auto known = lookup(s)) {
            return *known;
        }
        nrbf::Object o = classObject(statClass(), s);
        o.values.reserve(5);
        for (auto field : kStatFields) {
            o.values.push_back(nrbf::Value::of(nrbf::Primitive::ofInt32(s->*field)));
        }
        return add(std::move(o));
    }

    // Same scheme as stat. The value order has to match kGearMembers and the types in gearClass:
    // the price as Int32, then the flag as Boolean.
    nrbf::Value gear(const EquipteableVehicleValue* e) {
        if (!e) {
            return nrbf::Value::null();
        }
        if (auto known = lookup(e)) {
            return *known;
        }
        nrbf::Object o = classObject(gearClass(), e);
        o.values = {nrbf::Value::of(nrbf::Primitive::ofInt32(e->equiptPrice)),
                    nrbf::Value::of(nrbf::Primitive::ofBoolean(e->isEquipt))};
        return add(std::move(o));
    }
};

nrbf::Error shapeError(std::size_t offset, std::string message) {
    return {nrbf::ErrorKind::WrongShape, offset, std::move(message)};
}

// Names the type that was found, for error messages such as "the root is an array of strings, not
// an array of VehicleInfo".
std::string describe(const nrbf::Object& o) {
    switch (o.kind) {
        case nrbf::Object::Kind::String:
            return "a string";
        case nrbf::Object::Kind::Class:
            return "an object of class '" + o.cls->name + "'";
        case nrbf::Object::Kind::Array:
            if (o.elementType.binary == nrbf::BinaryType::Class ||
                o.elementType.binary == nrbf::BinaryType::SystemClass) {
                return "an array of '" + o.elementType.className + "'";
            }
            if (o.elementType.binary == nrbf::BinaryType::Primitive) {
                return "an array of " + std::string(nrbf::primitiveName(o.elementType.primitive));
            }
            return o.elementType.binary == nrbf::BinaryType::String ? "an array of strings"
                                                                    : "an array of objects";
    }
    return "an object";
}

// Maps the graph's objects to records, one record per object id.
class RecordMapper {
public:
    // made_ gets one empty slot per graph object and is addressed by position, not by id, so large
    // or widely spaced ids cost no memory.
    explicit RecordMapper(const nrbf::Graph& g) : g_(g), made_(g.objects().size()) {}

    // Holds the first failure. Once it is set, the values returned by the methods mean nothing, so
    // a caller has to test it before using a record.
    std::optional<nrbf::Error> error;

    // Makes the record on the first request for an id and returns the same pointer after that, so
    // two array slots with one id share one record. Null means failure, with the reason in
    // `error`.
    std::shared_ptr<VehicleInfo> vehicle(std::int32_t id) {
        const nrbf::Object* o = object(id, kVehicleClass);
        if (!o) {
            return nullptr;
        }
        // Must come after the call of object: its check of the class name is what makes the cast
        // of the untyped slot to VehicleInfo right.
        if (auto known = made<VehicleInfo>(id)) {
            return known;
        }
        auto slot = std::make_shared<VehicleInfo>();
        keep(id, slot);
        VehicleInfo& v = *slot;
        // Members are found by name, so a file that stores them in another order still loads: if
        // Price came first in its class, at[11] would be 0.
        const auto& at = indices<15>(*o->cls, kVehicleMembers, vehicleIndex_);
        // The index m selects both the field and the expected type: 0 is the name, 1 to 8 are the
        // stats (m - 1 in kVehicleStats), 9 and 10 the equipment, 12 the lock flag, and 11, 13 and
        // 14 the Int32 members. The loop ends after the first member that fails.
        for (std::size_t m = 0; m < 15 && !error; ++m) {
            if (at[m] < 0 || static_cast<std::size_t>(at[m]) >= o->values.size()) {
                continue;  // a member the file does not carry keeps its default
            }
            const nrbf::Value& value = o->values[static_cast<std::size_t>(at[m])];
            if (m == 0) {
                v.VehicleName = name(*o, value);
            } else if (m <= 8) {
                v.*kVehicleStats[m - 1] = stat(*o, kVehicleMembers[m], value);
            } else if (m <= 10) {
                (m == 9 ? v.nos : v.turbo) = gear(*o, kVehicleMembers[m], value);
            } else if (m == 12) {
                v.VehicleLocked = boolean(*o, kVehicleMembers[m], value);
            } else {
                std::int32_t n = int32(*o, kVehicleMembers[m], value);
                (m == 11 ? v.Price : m == 13 ? v.UpgradeNo : v.UpgradePrice) = n;
            }
        }
        // After an error a half-filled record may remain in made_, but graphToVehicles then gives
        // up the whole load, so it is not handed out.
        return error ? nullptr : slot;
    }

private:
    const nrbf::Graph& g_;
    // The record made for each object, by its position in the graph; an object's class name
    // decides its record type, so one slot never holds two types.
    std::vector<std::shared_ptr<void>> made_;

    // Null both for an unknown id and for an object whose record is not made yet. T has to be the
    // type that keep stored for this id, as the cast is not checked.
    template <class T>
    std::shared_ptr<T> made(std::int32_t id) {
        std::ptrdiff_t at = g_.position(id);
        return at < 0 ? nullptr : std::static_pointer_cast<T>(made_[static_cast<std::size_t>(at)]);
    }

    // The id has to be in the graph; callers get here only after object has found it.
    template <class T>
    void keep(std::int32_t id, const std::shared_ptr<T>& record) {
        made_[static_cast<std::size_t>(g_.position(id))] = record;
    }
    // Member positions per class record (files written by one writer have one of each).
    std::unordered_map<const nrbf::ClassInfo*, std::array<int, 15>> vehicleIndex_;
    std::unordered_map<const nrbf::ClassInfo*, std::array<int, 5>> statIndex_;
    std::unordered_map<const nrbf::ClassInfo*, std::array<int, 2>> gearIndex_;

    // Looks up the position of each name once per class record and reuses it for later objects of
    // that class. The returned reference stays valid while the cache grows, because unordered_map
    // does not move its elements when it rehashes.
    template <std::size_t N>
    const std::array<int, N>& indices(const nrbf::ClassInfo& cls, const std::array<const char*, N>& names,
                                      std::unordered_map<const nrbf::ClassInfo*, std::array<int, N>>& cache) {
        auto it = cache.find(&cls);
        if (it == cache.end()) {
            std::array<int, N> at{};
            for (std::size_t i = 0; i < N; ++i) {
                at[i] = cls.memberIndex(names[i]);
            }
            it = cache.emplace(&cls, at).first;
        }
        return it->second;
    }

    // Later failures can follow from an earlier one, so the first is kept and the message names
    // the cause.
    void fail(nrbf::Error e) {
        if (!error) {
            error = std::move(e);
        }
    }

    // Finds an object and checks that it is of class `cls`. A missing object has no place in the
    // stream to report, so its error carries no offset; an object of another type is reported at
    // its own offset.
    const nrbf::Object* object(std::int32_t id, const char* cls) {
        const nrbf::Object* o = g_.find(id);
        if (!o) {
            fail({nrbf::ErrorKind::DanglingReference, nrbf::Error::kNoOffset,
                  "reference to object " + std::to_string(id) + ", which the stream does not contain"});
            return nullptr;
        }
        if (o->kind != nrbf::Object::Kind::Class || o->cls->name != cls) {
            fail(shapeError(o->offset,
                            "object " + std::to_string(id) + " is " + describe(*o) + ", not a " + cls));
            return nullptr;
        }
        return o;
    }

    std::string where(const nrbf::Object& o, const char* member) const {
        return "member '" + std::string(member) + "' of " + o.cls->name + " object " + std::to_string(o.id);
    }

    // A null name is valid and gives nullopt without an error; anything else that is not a
    // reference to a string fails. The text is copied, so vehicles that refer to one string object
    // get separate names.
    std::optional<std::string> name(const nrbf::Object& o, const nrbf::Value& v) {
        if (v.isNull()) {
            return std::nullopt;
        }
        const nrbf::Object* s = v.isReference() ? g_.find(v.ref) : nullptr;
        if (!s || s->kind != nrbf::Object::Kind::String) {
            fail(shapeError(o.offset, where(o, "VehicleName") + " is not a string"));
            return std::nullopt;
        }
        return s->text;
    }

    // Follows a reference to a stat object. Null stays null, and a repeated id gives the pointer
    // made before, which restores sharing between vehicles. `owner` and `member` serve only the
    // error messages.
    std::shared_ptr<UpgradalbeVehicleValue> stat(const nrbf::Object& owner, const char* member,
                                                 const nrbf::Value& v) {
        if (v.isNull()) {
            return nullptr;
        }
        if (!v.isReference()) {
            fail(shapeError(owner.offset, where(owner, member) + " is a primitive, not a " + kStatClass));
            return nullptr;
        }
        const nrbf::Object* o = object(v.ref, kStatClass);
        if (!o) {
            return nullptr;
        }
        if (auto known = made<UpgradalbeVehicleValue>(v.ref)) {
            return known;
        }
        auto s = std::make_shared<UpgradalbeVehicleValue>();
        const auto& at = indices<5>(*o->cls, kStatMembers, statIndex_);
        // The loop runs on after a bad member: int32 gives 0 for it and `error` keeps the first
        // problem, which the loop in vehicle tests after this call.
        for (std::size_t m = 0; m < 5; ++m) {
            if (at[m] >= 0 && static_cast<std::size_t>(at[m]) < o->values.size()) {
                (*s).*kStatFields[m] = int32(*o, kStatMembers[m], o->values[static_cast<std::size_t>(at[m])]);
            }
        }
        keep(v.ref, s);
        return s;
    }

    // Same steps as stat, but the members are read one by one because their types differ. A member
    // that the class lacks keeps its default: price 0, or not fitted.
    std::shared_ptr<EquipteableVehicleValue> gear(const nrbf::Object& owner, const char* member,
                                                  const nrbf::Value& v) {
        if (v.isNull()) {
            return nullptr;
        }
        if (!v.isReference()) {
            fail(shapeError(owner.offset, where(owner, member) + " is a primitive, not a " + kGearClass));
            return nullptr;
        }
        const nrbf::Object* o = object(v.ref, kGearClass);
        if (!o) {
            return nullptr;
        }
        if (auto known = made<EquipteableVehicleValue>(v.ref)) {
            return known;
        }
        auto e = std::make_shared<EquipteableVehicleValue>();
        const auto& at = indices<2>(*o->cls, kGearMembers, gearIndex_);
        if (at[0] >= 0 && static_cast<std::size_t>(at[0]) < o->values.size()) {
            e->equiptPrice = int32(*o, kGearMembers[0], o->values[static_cast<std::size_t>(at[0])]);
        }
        if (at[1] >= 0 && static_cast<std::size_t>(at[1]) < o->values.size()) {
            e->isEquipt = boolean(*o, kGearMembers[1], o->values[static_cast<std::size_t>(at[1])]);
        }
        keep(v.ref, e);
        return e;
    }

    std::string typeOf(const nrbf::Value& v) const {
        if (v.isNull()) {
            return "null";
        }
        if (v.isReference()) {
            return "a reference";
        }
        return "a " + std::string(nrbf::primitiveName(v.primitive.type));
    }

    // The stored type has to match exactly and nothing is converted, so a Price stored as a
    // Boolean is an error. The 0 returned then is never used, because the load fails.
    std::int32_t int32(const nrbf::Object& o, const char* member, const nrbf::Value& v) {
        if (!v.isPrimitive() || v.primitive.type != nrbf::PrimitiveType::Int32) {
            fail(shapeError(o.offset, where(o, member) + " is " + typeOf(v) + ", not an Int32"));
            return 0;
        }
        return v.primitive.asInt32();
    }

    bool boolean(const nrbf::Object& o, const char* member, const nrbf::Value& v) {
        if (!v.isPrimitive() || v.primitive.type != nrbf::PrimitiveType::Boolean) {
            fail(shapeError(o.offset, where(o, member) + " is " + typeOf(v) + ", not a Boolean"));
            return false;
        }
        return v.primitive.asBoolean();
    }
};

// Returns an error text, or nullopt once `bytes` holds the content. The size is checked before
// anything is read, so an oversized file is refused without filling memory. JSON input files come
// through here too and have the same limit.
std::optional<std::string> readWhole(const std::filesystem::path& file, std::string* bytes) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        return "cannot read " + file.string() + ": " + ec.message();
    }
    if (size > platform::DataFolder::kMaxReadBytes) {
        return "cannot read " + file.string() + ": " + std::to_string(size) +
               " bytes is more than a save file can be";
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return "cannot open " + file.string();
    }
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return "cannot read " + file.string();
    }
    return std::nullopt;
}

}  // namespace

// Null slots are left out of root.items but still count in root.length, so {A, null, B} gives
// length 3 with items at 0 and 2, and graphToVehicles yields null at 1 again.
nrbf::Graph vehiclesToGraph(const VehicleInfoArray& vehicles) {
    nrbf::Graph g;
    g.libraries.push_back({kLibraryId, std::string(kRecordsLibrary)});
    // The root plus at most twelve objects per vehicle: the record, its name, eight stats and two
    // pieces of equipment. Two vehicles reserve room for 25.
    g.reserve(1 + vehicles.size() * 12);
    nrbf::Object root;
    root.kind = nrbf::Object::Kind::Array;
    root.id = 1;
    root.arrayRecord = nrbf::RecordType::BinaryArray;
    root.elementType = nrbf::MemberType::ofClass(kVehicleClass, kLibraryId);
    root.length = static_cast<std::int32_t>(vehicles.size());
    GraphBuilder builder(g, vehicles.size());
    for (std::size_t i = 0; i < vehicles.size(); ++i) {
        if (vehicles[i]) {
            root.items.push_back({static_cast<std::int32_t>(i), builder.vehicle(*vehicles[i])});
        }
    }
    g.rootId = 1;
    // Added last, because its items are complete only after the loop. Its id 1 is free since the
    // builder's own ids start at 2.
    g.add(std::move(root));
    return g;
}

std::string encodeVehicles(const VehicleInfoArray& vehicles) {
    nrbf::Result<std::string> bytes = nrbf::write(vehiclesToGraph(vehicles));
    // The graph is built whole here, so the writer has nothing to refuse.
    return bytes ? std::move(*bytes) : std::string();
}

nrbf::Result<VehicleInfoArray> graphToVehicles(const nrbf::Graph& graph) {
    const nrbf::Object* root = graph.root();
    if (!root) {
        return nrbf::Error{nrbf::ErrorKind::DanglingReference, 1, "the stream has no root object"};
    }
    if (root->kind != nrbf::Object::Kind::Array || root->arrayRecord != nrbf::RecordType::BinaryArray ||
        root->elementType.binary != nrbf::BinaryType::Class || root->elementType.className != kVehicleClass) {
        return shapeError(root->offset, "the root is " + describe(*root) + ", not an array of VehicleInfo");
    }
    // Tested before the array is allocated, so a file that claims a huge length is refused before
    // it costs memory.
    if (root->length > kMaxSavedVehicles) {
        return nrbf::Error{nrbf::ErrorKind::TooLarge, root->offset,
                           "an array of " + std::to_string(root->length) + " vehicles is more than the " +
                               std::to_string(kMaxSavedVehicles) + " a save file may hold"};
    }
    VehicleInfoArray out(static_cast<std::size_t>(root->length));
    // One mapper serves the whole array; with a new one per element, stats shared between vehicles
    // would come back as separate objects.
    RecordMapper mapper(graph);
    for (const nrbf::ArrayItem& item : root->items) {
        if (item.value.isNull()) {
            continue;
        }
        if (!item.value.isReference()) {
            return shapeError(root->offset,
                              "element " + std::to_string(item.index) + " of the root is a primitive");
        }
        out[static_cast<std::size_t>(item.index)] = mapper.vehicle(item.value.ref);
        if (mapper.error) {
            return *mapper.error;
        }
    }
    return out;
}

// Faults in the bytes come from nrbf::read and faults in the shape from graphToVehicles; the
// caller gets both as the same error type.
nrbf::Result<VehicleInfoArray> decodeVehicles(std::string_view bytes) {
    nrbf::Result<nrbf::Graph> graph = nrbf::read(bytes);
    if (!graph) {
        return graph.error();
    }
    return graphToVehicles(*graph);
}

// `why` may be null and is written only on failure. An array without vehicles is a success, so
// callers have to tell nullopt from an empty array.
std::optional<VehicleInfoArray> loadSaveFile(const std::filesystem::path& file, std::string* why) {
    std::string bytes;
    if (auto problem = readWhole(file, &bytes)) {
        if (why) {
            *why = *problem;
        }
        return std::nullopt;
    }
    nrbf::Result<VehicleInfoArray> vehicles = decodeVehicles(bytes);
    if (!vehicles) {
        if (why) {
            *why = file.string() + ": " + vehicles.error().text() +
                   "; not a vehicle save file the game can read";
        }
        return std::nullopt;
    }
    return std::move(*vehicles);
}

std::optional<std::string> saveSaveFile(const std::filesystem::path& file, const VehicleInfoArray& vehicles) {
    std::string why;
    if (!platform::writeFileAtomic(file, encodeVehicles(vehicles), &why)) {
        return why;
    }
    return std::nullopt;
}

std::optional<std::string> dumpSaveFile(const std::filesystem::path& file, std::ostream& out) {
    std::string why;
    std::optional<VehicleInfoArray> vehicles = loadSaveFile(file, &why);
    if (!vehicles) {
        return why;
    }
    out << vehiclesToJsonLines(*vehicles);
    // Brings out failures of buffered writes before the stream is tested; without it they could
    // appear only after success was returned.
    out.flush();
    if (!out) {
        return "cannot write the dump of " + file.string();
    }
    return std::nullopt;
}

std::optional<std::string> writeSaveFileFromText(std::string_view jsonLines,
                                                 const std::filesystem::path& file) {
    JsonError error;
    // The text is parsed in full before anything is written, so bad text leaves an existing file
    // as it is.
    std::optional<VehicleInfoArray> vehicles = vehiclesFromJsonLines(jsonLines, &error);
    if (!vehicles) {
        return error.message;
    }
    return saveSaveFile(file, *vehicles);
}

// A `jsonl` of "-" means standard input. `badInput` becomes true only when the text does not parse
// and is otherwise left alone, so the caller has to set it to false first. A failure to read the
// input or to write the file shows in the returned text alone.
std::optional<std::string> writeSaveFile(const std::filesystem::path& jsonl,
                                         const std::filesystem::path& file, bool* badInput) {
    std::string text;
    if (jsonl == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else if (auto problem = readWhole(jsonl, &text)) {
        return problem;
    }
    JsonError error;
    std::optional<VehicleInfoArray> vehicles = vehiclesFromJsonLines(text, &error);
    if (!vehicles) {
        if (badInput) {
            *badInput = true;
        }
        return (jsonl == "-" ? std::string("standard input") : jsonl.string()) + ": " + error.message;
    }
    return saveSaveFile(file, *vehicles);
}

}  // namespace economy
