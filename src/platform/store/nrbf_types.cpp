/*
 * Holds the lookups behind the record graph, with the tables that describe primitive types and
 * errors. Graph::add stores an object and indexes its id, and both find overloads go through
 * position, which reads that same index. From an object, member looks a value up by name through
 * its class, while element searches a sparse list of array items. Lookups report a missing entry
 * by null pointer, by -1 or, for array elements, by a shared default value.
 */
#include "platform/store/nrbf_types.h"

#include <algorithm>

namespace platform::nrbf {

// None, Null and String fall to the default, as does a number cast to the enum that matches no
// enumerator.
bool isValuePrimitive(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::Char:
        case PrimitiveType::Decimal:
        case PrimitiveType::Double:
        case PrimitiveType::Int16:
        case PrimitiveType::Int32:
        case PrimitiveType::Int64:
        case PrimitiveType::SByte:
        case PrimitiveType::Single:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
        case PrimitiveType::UInt16:
        case PrimitiveType::UInt32:
        case PrimitiveType::UInt64:
            return true;
        default:
            return false;
    }
}

// Size in bytes of one encoded value. Char and Decimal give 0 because their encoded length varies,
// so 0 means "no fixed size" and must not be used as a divisor or a stride.
std::size_t primitiveSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Double:
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        default:
            return 0;
    }
}

std::string_view primitiveName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::None:
            return "none";
        case PrimitiveType::Boolean:
            return "Boolean";
        case PrimitiveType::Byte:
            return "Byte";
        case PrimitiveType::Char:
            return "Char";
        case PrimitiveType::Decimal:
            return "Decimal";
        case PrimitiveType::Double:
            return "Double";
        case PrimitiveType::Int16:
            return "Int16";
        case PrimitiveType::Int32:
            return "Int32";
        case PrimitiveType::Int64:
            return "Int64";
        case PrimitiveType::SByte:
            return "SByte";
        case PrimitiveType::Single:
            return "Single";
        case PrimitiveType::TimeSpan:
            return "TimeSpan";
        case PrimitiveType::DateTime:
            return "DateTime";
        case PrimitiveType::UInt16:
            return "UInt16";
        case PrimitiveType::UInt32:
            return "UInt32";
        case PrimitiveType::UInt64:
            return "UInt64";
        case PrimitiveType::Null:
            return "Null";
        case PrimitiveType::String:
            return "String";
    }
    // Reached only by a number outside the listed enumerators, since the switch has no default.
    return "unknown";
}

// Linear scan with an exact match; if a name occurs twice, the first position wins.
int ClassInfo::memberIndex(std::string_view member) const {
    for (std::size_t i = 0; i < memberNames.size(); ++i) {
        if (memberNames[i] == member) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Values run parallel to the class's memberNames, so the name's position selects the value. A null
// pointer means there is no such member, which differs from a member whose value is null.
const Value* Object::member(std::string_view name) const {
    if (kind != Kind::Class || !cls) {
        return nullptr;
    }
    int i = cls->memberIndex(name);
    // The class may name more members than this object holds values for, so the index is checked
    // against both.
    if (i < 0 || static_cast<std::size_t>(i) >= values.size()) {
        return nullptr;
    }
    return &values[static_cast<std::size_t>(i)];
}

// Needs items sorted by ascending index. An index without an item, negative or past the end
// included, yields kNull, which is static so that the returned reference stays valid.
const Value& Object::element(std::int32_t index) const {
    static const Value kNull;
    std::size_t lo = 0, hi = items.size();
    // Finds the first item whose index is not below the one wanted. With items at 0, 3 and 7,
    // asking for 4 moves lo to 2, where 7 does not match, so the result is kNull.
    while (lo < hi) {
        std::size_t mid = lo + (hi - lo) / 2;
        if (items[mid].index < index) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo < items.size() && items[lo].index == index ? items[lo].value : kNull;
}

// Returns null and leaves the graph unchanged if the id is taken.
Object* Graph::add(Object object) {
    std::int32_t id = object.id;
    if (position(id) >= 0) {
        return nullptr;
    }
    // Slots are positions plus one, which leaves 0 to mark an unused entry in dense_. It must be
    // computed before the push_back below.
    auto slot = static_cast<std::uint32_t>(objects_.size() + 1);
    // Dense ids stay within a few times the object count, so a stray large id costs no memory.
    std::size_t denseLimit = 4 * (objects_.size() + 1024);
    if (id > 0 && static_cast<std::size_t>(id) < denseLimit) {
        if (static_cast<std::size_t>(id) >= dense_.size()) {
            // Doubling keeps growth cheap for rising ids: in an empty graph id 5 makes 6 entries,
            // then id 6 makes 12. The cap still leaves room for id, which is below denseLimit.
            dense_.resize(std::min(
                denseLimit, std::max<std::size_t>(static_cast<std::size_t>(id) + 1, 2 * dense_.size())));
        }
        dense_[static_cast<std::size_t>(id)] = slot;
    } else {
        // Takes zero, negative and large ids, such as 5000 in an empty graph, where the limit is
        // 4096.
        sparse_.emplace(id, slot);
    }
    objects_.push_back(std::move(object));
    return &objects_.back();
}

// An id put in sparse_ stays there even if dense_ later grows past it, so a 0 in dense_ must fall
// through to the map and not count as missing.
std::ptrdiff_t Graph::position(std::int32_t id) const {
    if (id > 0 && static_cast<std::size_t>(id) < dense_.size() && dense_[static_cast<std::size_t>(id)] != 0) {
        return static_cast<std::ptrdiff_t>(dense_[static_cast<std::size_t>(id)]) - 1;
    }
    if (sparse_.empty()) {
        return -1;
    }
    auto it = sparse_.find(id);
    return it == sparse_.end() ? -1 : static_cast<std::ptrdiff_t>(it->second) - 1;
}

const Object* Graph::find(std::int32_t id) const {
    std::ptrdiff_t p = position(id);
    return p < 0 ? nullptr : &objects_[static_cast<std::size_t>(p)];
}

Object* Graph::find(std::int32_t id) {
    std::ptrdiff_t p = position(id);
    return p < 0 ? nullptr : &objects_[static_cast<std::size_t>(p)];
}

const Library* Graph::library(std::int32_t id) const {
    for (const Library& l : libraries) {
        if (l.id == id) {
            return &l;
        }
    }
    return nullptr;
}

// Reserving enough up front keeps later add calls from moving the objects, which would invalidate
// pointers from add and find.
void Graph::reserve(std::size_t objects) {
    objects_.reserve(objects);
}

std::string_view errorKindName(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::Truncated:
            return "truncated";
        case ErrorKind::BadRecord:
            return "bad record";
        case ErrorKind::BadValue:
            return "bad value";
        case ErrorKind::Unsupported:
            return "unsupported";
        case ErrorKind::TooLarge:
            return "too large";
        case ErrorKind::DuplicateId:
            return "duplicate id";
        case ErrorKind::DanglingReference:
            return "dangling reference";
        case ErrorKind::Cycle:
            return "cycle";
        case ErrorKind::TooDeep:
            return "too deep";
        case ErrorKind::WrongShape:
            return "wrong shape";
        case ErrorKind::InvalidGraph:
            return "invalid graph";
    }
    return "error";
}

// An offset of 12 with message "bad" gives "byte 12: bad"; without an offset the message stands
// alone.
std::string Error::text() const {
    if (offset == kNoOffset) {
        return message;
    }
    return "byte " + std::to_string(offset) + ": " + message;
}

}  // namespace platform::nrbf
