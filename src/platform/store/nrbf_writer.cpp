/*
 * Turns an object graph into the bytes of a stream, in two layers. The lower one encodes single
 * records and appends them to a caller's string without checking them. The upper one walks the
 * graph from its root, numbers what it meets, checks values against their declared types and picks
 * the record for each. Class and array objects met as references are queued and written once the
 * current object is complete, so records of that kind don't nest. The first failure ends the walk
 * and is returned in place of the bytes.
 */
#include "platform/store/nrbf_writer.h"

#include <deque>
#include <optional>
#include <unordered_map>

namespace platform::nrbf {

// Shifts on the unsigned value give little-endian order whatever the host's byte order; -1 becomes
// ff ff ff ff.
void RecordWriter::i32(std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    char b[4] = {static_cast<char>(u & 0xff), static_cast<char>((u >> 8) & 0xff),
                 static_cast<char>((u >> 16) & 0xff), static_cast<char>((u >> 24) & 0xff)};
    out_.append(b, 4);
}

// The length counts bytes, not characters, and goes out seven bits at a time, lowest first, with
// the high bit set while more follow. A length of 300 gives ac 02: 300 & 0x7f is 0x2c, or 0x80 is
// 0xac, and 300 >> 7 is 2.
void RecordWriter::lengthPrefixed(std::string_view text) {
    auto n = static_cast<std::uint32_t>(text.size());
    // The test stands at the end so that an empty text still gets its single zero length byte.
    do {
        std::uint8_t b = n & 0x7f;
        n >>= 7;
        u8(n ? (b | 0x80) : b);
    } while (n);
    out_.append(text);
}

void RecordWriter::header(std::int32_t rootId, std::int32_t headerId) {
    u8(static_cast<std::uint8_t>(RecordType::SerializedStreamHeader));
    i32(rootId);
    i32(headerId);
    // Version 1.0 is fixed here; the graph's own majorVersion and minorVersion are not consulted.
    i32(1);
    i32(0);
}

void RecordWriter::library(std::int32_t id, std::string_view name) {
    u8(static_cast<std::uint8_t>(RecordType::BinaryLibrary));
    i32(id);
    lengthPrefixed(name);
}

// Called twice per type: with `info` false it writes the binary type byte, with `info` true the
// additional info. String, Object and the object and string array types have no info, so the
// second call adds nothing for them.
void RecordWriter::memberType(const MemberType& t, bool info) {
    if (!info) {
        u8(static_cast<std::uint8_t>(t.binary));
        return;
    }
    switch (t.binary) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            u8(static_cast<std::uint8_t>(t.primitive));
            break;
        case BinaryType::SystemClass:
            lengthPrefixed(t.className);
            break;
        case BinaryType::Class:
            lengthPrefixed(t.className);
            i32(t.libraryId);
            break;
        default:
            break;
    }
}

// The class's own library comes from the argument and `cls.libraryId` is ignored, but library ids
// inside `memberTypes` are written as they stand, so the caller must have mapped those beforehand.
void RecordWriter::classRecord(std::int32_t id, const ClassInfo& cls, std::int32_t libraryId) {
    RecordType type =
        cls.system
            ? (cls.hasTypes ? RecordType::SystemClassWithMembersAndTypes : RecordType::SystemClassWithMembers)
            : (cls.hasTypes ? RecordType::ClassWithMembersAndTypes : RecordType::ClassWithMembers);
    u8(static_cast<std::uint8_t>(type));
    i32(id);
    lengthPrefixed(cls.name);
    i32(static_cast<std::int32_t>(cls.memberNames.size()));
    for (const std::string& name : cls.memberNames) {
        lengthPrefixed(name);
    }
    if (cls.hasTypes) {
        // The format wants every type byte before the first additional info, hence two loops.
        // Members Int32 and String give 00 01 and then 08, not 00 08 01.
        for (const MemberType& t : cls.memberTypes) {
            memberType(t, false);
        }
        for (const MemberType& t : cls.memberTypes) {
            memberType(t, true);
        }
    }
    if (!cls.system) {
        i32(libraryId);
    }
}

// `metadataId` is the id of an object whose full class record is already in the stream; names and
// types are taken from there, so just the values follow.
void RecordWriter::classWithId(std::int32_t id, std::int32_t metadataId) {
    u8(static_cast<std::uint8_t>(RecordType::ClassWithId));
    i32(id);
    i32(metadataId);
}

void RecordWriter::string(std::int32_t id, std::string_view text) {
    u8(static_cast<std::uint8_t>(RecordType::BinaryObjectString));
    i32(id);
    lengthPrefixed(text);
}

void RecordWriter::binaryArray(std::int32_t id, std::int32_t length, const MemberType& elementType) {
    u8(static_cast<std::uint8_t>(RecordType::BinaryArray));
    i32(id);
    u8(0);  // BinaryArrayTypeEnumeration Single
    // Rank 1, so exactly one length follows, and the Single array type carries no lower bounds.
    i32(1);
    i32(length);
    memberType(elementType, false);
    memberType(elementType, true);
}

// The element type is a bare primitive type byte with no binary type before it; the elements then
// follow as raw values without record headers.
void RecordWriter::arraySinglePrimitive(std::int32_t id, std::int32_t length, PrimitiveType type) {
    u8(static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive));
    i32(id);
    i32(length);
    u8(static_cast<std::uint8_t>(type));
}

void RecordWriter::arraySingleObject(std::int32_t id, std::int32_t length) {
    u8(static_cast<std::uint8_t>(RecordType::ArraySingleObject));
    i32(id);
    i32(length);
}

void RecordWriter::arraySingleString(std::int32_t id, std::int32_t length) {
    u8(static_cast<std::uint8_t>(RecordType::ArraySingleString));
    i32(id);
    i32(length);
}

void RecordWriter::memberReference(std::int32_t id) {
    u8(static_cast<std::uint8_t>(RecordType::MemberReference));
    i32(id);
}

void RecordWriter::objectNull() {
    u8(static_cast<std::uint8_t>(RecordType::ObjectNull));
}

// Zero or less writes nothing, so callers can pass the gap between two elements unchecked. A run
// of 255 takes two bytes, a run of 256 takes five.
void RecordWriter::nulls(std::int32_t count) {
    if (count <= 0) {
        return;
    }
    if (count == 1) {
        objectNull();
    } else if (count < 256) {
        u8(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256));
        u8(static_cast<std::uint8_t>(count));
    } else {
        u8(static_cast<std::uint8_t>(RecordType::ObjectNullMultiple));
        i32(count);
    }
}

// A Decimal's bits are an index into the graph's texts, which this class can't see, so the caller
// has to look the text up and pass it.
void RecordWriter::primitive(const Primitive& value, std::string_view decimalText) {
    if (value.type == PrimitiveType::Decimal) {
        lengthPrefixed(decimalText);
        return;
    }
    if (value.type == PrimitiveType::Char) {
        // One UTF-16 code unit becomes one to three UTF-8 bytes: 0x41 gives 41, 0xe9 gives c3 a9
        // and 0x20ac gives e2 82 ac.
        auto c = static_cast<std::uint32_t>(value.bits & 0xffff);
        if (c < 0x80) {
            u8(static_cast<std::uint8_t>(c));
        } else if (c < 0x800) {
            u8(static_cast<std::uint8_t>(0xc0 | (c >> 6)));
            u8(static_cast<std::uint8_t>(0x80 | (c & 0x3f)));
        } else {
            u8(static_cast<std::uint8_t>(0xe0 | (c >> 12)));
            u8(static_cast<std::uint8_t>(0x80 | ((c >> 6) & 0x3f)));
            u8(static_cast<std::uint8_t>(0x80 | (c & 0x3f)));
        }
        return;
    }
    // The remaining types have a fixed size of at most eight bytes; the low bytes of `bits` go out
    // lowest first, so an Int16 of 5 gives 05 00.
    std::size_t size = primitiveSize(value.type);
    char b[8];
    for (std::size_t i = 0; i < size; ++i) {
        b[i] = static_cast<char>((value.bits >> (8 * i)) & 0xff);
    }
    out_.append(b, size);
}

// Used where the surrounding record doesn't fix the value's type, so the type byte has to travel
// with it.
void RecordWriter::memberPrimitiveTyped(const Primitive& value, std::string_view decimalText) {
    u8(static_cast<std::uint8_t>(RecordType::MemberPrimitiveTyped));
    u8(static_cast<std::uint8_t>(value.type));
    primitive(value, decimalText);
}

void RecordWriter::messageEnd() {
    u8(static_cast<std::uint8_t>(RecordType::MessageEnd));
}

namespace {

// Serves a single run: the counter, the id tables and the queue describe one output stream, and
// run() moves the finished bytes out.
class GraphWriter {
public:
    explicit GraphWriter(const Graph& graph) : graph_(graph), w_(out_) {}

    Result<std::string> run() {
        const Object* root = graph_.root();
        if (!root) {
            return fail("the root object " + std::to_string(graph_.rootId) + " is not in the graph");
        }
        out_.reserve(256 + graph_.objects().size() * 32);
        newIds_.assign(graph_.objects().size(), 0);
        // The counter starts at 0, so the root takes 1. It is registered before it is written, so
        // that a member pointing back to it becomes a reference and not a second copy.
        std::int32_t rootId = ++counter_;
        newIds_[static_cast<std::size_t>(graph_.position(root->id))] = rootId;
        remember(root->id, rootId);
        w_.header(rootId, -1);
        if (!object(*root, rootId)) {
            return *error_;
        }
        // Writing an object may append to the queue. The loop still ends, because an object is
        // queued just once, when it gets its id.
        while (!queue_.empty()) {
            auto [old, id] = queue_.front();
            queue_.pop_front();
            // The lookup is dereferenced unchecked because an id is queued after its position in
            // the graph was found.
            if (!object(*graph_.find(old), id)) {
                return *error_;
            }
        }
        w_.messageEnd();
        return std::move(out_);
    }

private:
    const Graph& graph_;
    std::string out_;
    // Keeps a reference to out_, so a copy of this object would go on appending to the original's
    // string.
    RecordWriter w_;
    // Raised before use, so no written id is 0 and newIds_ can use 0 as its mark for "not yet".
    std::int32_t counter_ = 0;
    std::vector<std::int32_t> newIds_;  // id written, by position in the graph (0: not yet)
    std::unordered_map<std::int32_t, std::int32_t> newLibraries_;
    // Keyed by address, with the id of the object that carried the full record. Two equal
    // ClassInfo instances at different addresses therefore get a full record each.
    std::unordered_map<const ClassInfo*, std::int32_t> metadata_;
    std::deque<std::pair<std::int32_t, std::int32_t>> queue_;  // (id in the graph, id written)
    std::optional<Error> error_;
    // The object looked up last; looking it up again at once takes no new number.
    bool havePrevious_ = false;
    std::int32_t previous_ = 0;
    std::int32_t previousId_ = 0;

    void remember(std::int32_t graphId, std::int32_t id) {
        havePrevious_ = true;
        previous_ = graphId;
        previousId_ = id;
    }

    // The text of a Decimal (empty for other types).
    std::optional<std::string_view> decimal(const Primitive& p) {
        // An empty view means no text is needed, while nullopt means the index was out of range
        // and the error is recorded. The view points into the graph's own strings.
        if (p.type != PrimitiveType::Decimal) {
            return std::string_view();
        }
        if (p.bits >= graph_.decimals.size()) {
            fail("a Decimal refers to text " + std::to_string(p.bits) + ", which the graph does not hold");
            return std::nullopt;
        }
        return std::string_view(graph_.decimals[p.bits]);
    }

    // Keeps the first error, the one run() reports, and also returns the new one so that run() can
    // return it directly.
    Error fail(std::string message) {
        Error e{ErrorKind::InvalidGraph, Error::kNoOffset, std::move(message)};
        if (!error_) {
            error_ = e;
        }
        return e;
    }

    // The id written for a library of the graph, writing its record first when it is new.
    std::optional<std::int32_t> library(std::int32_t graphId) {
        // A new library's record is appended at once, so this must be called before the record
        // that needs the id is begun. A library already written takes no number and leaves the
        // remembered object alone.
        auto it = newLibraries_.find(graphId);
        if (it != newLibraries_.end()) {
            return it->second;
        }
        const Library* lib = graph_.library(graphId);
        if (!lib) {
            fail("library " + std::to_string(graphId) + " is not in the graph");
            return std::nullopt;
        }
        // Libraries draw on the same counter as objects: with a root class from one library, the
        // root is 1, the library 2 and the first object referred to 3.
        std::int32_t id = ++counter_;
        havePrevious_ = false;  // the library's name was looked up last
        newLibraries_.emplace(graphId, id);
        w_.library(id, lib->name);
        return id;
    }

    // Replaces the graph's library id with the written one in place, so it must be given a copy.
    // It may append a library record, which is why it runs before the class or array record.
    bool mapType(MemberType& t) {
        if (t.binary != BinaryType::Class) {
            return true;
        }
        std::optional<std::int32_t> id = library(t.libraryId);
        if (!id) {
            return false;
        }
        t.libraryId = *id;
        return true;
    }

    bool object(const Object& o, std::int32_t id) {
        switch (o.kind) {
            // Referenced strings are written inline by valueRecord and never queued, so this case
            // is reached when the root itself is a string.
            case Object::Kind::String:
                w_.string(id, o.text);
                return true;
            case Object::Kind::Class:
                return classObject(o, id);
            case Object::Kind::Array:
                return arrayObject(o, id);
        }
        return false;
    }

    bool classObject(const Object& o, std::int32_t id) {
        const ClassInfo& cls = *o.cls;
        // The value loop below indexes names and types by the position of the value, so the counts
        // must agree before anything is written.
        if (o.values.size() != cls.memberNames.size() ||
            (cls.hasTypes && cls.memberTypes.size() != cls.memberNames.size())) {
            fail("object " + std::to_string(o.id) + " has " + std::to_string(o.values.size()) +
                 " values for " + std::to_string(cls.memberNames.size()) + " members");
            return false;
        }
        auto known = metadata_.find(o.cls.get());
        if (known != metadata_.end()) {
            w_.classWithId(id, known->second);
        } else {
            std::int32_t libraryId = 0;
            if (!cls.system) {
                std::optional<std::int32_t> lib = library(cls.libraryId);
                if (!lib) {
                    return false;
                }
                libraryId = *lib;
            }
            bool mapped = false;
            ClassInfo copy;
            // The metadata is shared and const, so a copy is made to hold mapped library ids, and
            // just when some member has a Class type. Mapping before classRecord puts the library
            // records ahead of it.
            for (const MemberType& t : cls.memberTypes) {
                if (t.binary == BinaryType::Class) {
                    mapped = true;
                }
            }
            if (mapped) {
                copy = cls;
                for (MemberType& t : copy.memberTypes) {
                    if (!mapType(t)) {
                        return false;
                    }
                }
            }
            w_.classRecord(id, mapped ? copy : cls, libraryId);
            // Keyed by the graph's pointer, not the local copy, so the next object of this class
            // finds it and gets a ClassWithId record.
            metadata_.emplace(o.cls.get(), id);
        }
        for (std::size_t i = 0; i < o.values.size(); ++i) {
            const Value& v = o.values[i];
            // A member of declared primitive type is stored as bare bytes; other values need a
            // record. An Int32 of 7 is 07 00 00 00 here, but 08 08 07 00 00 00 through
            // valueRecord.
            if (cls.hasTypes && cls.memberTypes[i].binary == BinaryType::Primitive) {
                if (!v.isPrimitive() || v.primitive.type != cls.memberTypes[i].primitive) {
                    fail("member " + cls.memberNames[i] + " of object " + std::to_string(o.id) +
                         " is not a " + std::string(primitiveName(cls.memberTypes[i].primitive)));
                    return false;
                }
                std::optional<std::string_view> text = decimal(v.primitive);
                if (!text) {
                    return false;
                }
                w_.primitive(v.primitive, *text);
            } else if (!valueRecord(v)) {
                return false;
            }
        }
        return true;
    }

    bool valueRecord(const Value& v) {
        switch (v.kind) {
            case Value::Kind::Null:
                w_.objectNull();
                return true;
            case Value::Kind::Primitive: {
                std::optional<std::string_view> text = decimal(v.primitive);
                if (!text) {
                    return false;
                }
                w_.memberPrimitiveTyped(v.primitive, *text);
                return true;
            }
            case Value::Kind::Reference:
                break;
        }
        // With the counter at 1, references to A, A, B, A and C go as follows: A gets 2, the
        // second A takes no number, B gets 3, the last A uses up 4 but is still written as 2, and
        // C gets 5.
        if (havePrevious_ && v.ref == previous_) {
            w_.memberReference(previousId_);
            return true;
        }
        // Every lookup of an object other than the one looked up last takes a number from the
        // counter, whether the object is new or not (ObjectIDGenerator under the standard writer).
        ++counter_;
        std::ptrdiff_t at = graph_.position(v.ref);
        if (at < 0) {
            fail("reference to object " + std::to_string(v.ref) + ", which is not in the graph");
            return false;
        }
        // A reference into the table, so the assignment below records the new id; the table keeps
        // its size after run() sets it up.
        std::int32_t& known = newIds_[static_cast<std::size_t>(at)];
        if (known != 0) {
            remember(v.ref, known);
            w_.memberReference(known);
            return true;
        }
        const Object* target = &graph_.objects()[static_cast<std::size_t>(at)];
        std::int32_t id = counter_;
        // Recorded at the first reference, before the target is written, so cycles and later
        // references find the id and don't queue the object again.
        known = id;
        remember(v.ref, id);
        // The string's own record stands in the place of the reference. A class or array gets a
        // forward reference here and its record when the queue reaches it.
        if (target->kind == Object::Kind::String) {
            w_.string(id, target->text);
        } else {
            queue_.emplace_back(v.ref, id);
            w_.memberReference(id);
        }
        return true;
    }

    bool arrayObject(const Object& o, std::int32_t id) {
        switch (o.arrayRecord) {
            case RecordType::ArraySinglePrimitive:
                w_.arraySinglePrimitive(id, o.length, o.elementType.primitive);
                break;
            case RecordType::ArraySingleObject:
                w_.arraySingleObject(id, o.length);
                break;
            case RecordType::ArraySingleString:
                w_.arraySingleString(id, o.length);
                break;
            // Of the array records, this one can name a class with a library, so the element type
            // is mapped first, on a copy.
            default: {
                MemberType t = o.elementType;
                if (!mapType(t)) {
                    return false;
                }
                w_.binaryArray(id, o.length, t);
                break;
            }
        }
        bool primitives = o.elementType.binary == BinaryType::Primitive;
        // Gaps between items become runs of nulls. With length 5 and items at 1 and 4: one null,
        // the item, two nulls, the item, and no nulls at the end.
        std::int32_t next = 0;  // the first index not yet written
        for (const ArrayItem& item : o.items) {
            // Skipping without moving `next` lets an explicit null merge with the gap around it
            // into one run.
            if (!primitives && item.value.isNull()) {
                continue;  // part of a run of nulls
            }
            // Since `next` is one past the last element written, this also rejects a repeated
            // index.
            if (item.index < next || item.index >= o.length) {
                fail("array " + std::to_string(o.id) + " has element " + std::to_string(item.index) +
                     " out of order or past its length");
                return false;
            }
            if (primitives) {
                // Raw primitive elements have no way to express a gap, so every index must be
                // present, in order and of the declared type.
                if (item.index != next || !item.value.isPrimitive() ||
                    item.value.primitive.type != o.elementType.primitive) {
                    fail("primitive array " + std::to_string(o.id) + " lacks a " +
                         std::string(primitiveName(o.elementType.primitive)) + " at element " +
                         std::to_string(next));
                    return false;
                }
                std::optional<std::string_view> text = decimal(item.value.primitive);
                if (!text) {
                    return false;
                }
                w_.primitive(item.value.primitive, *text);
            } else {
                w_.nulls(item.index - next);
                if (!valueRecord(item.value)) {
                    return false;
                }
            }
            next = item.index + 1;
        }
        // Catches elements missing at the end: length 3 with items 0 and 1 arrives here with
        // `next` at 2.
        if (primitives && next != o.length) {
            fail("primitive array " + std::to_string(o.id) + " lacks element " + std::to_string(next));
            return false;
        }
        if (!primitives) {
            w_.nulls(o.length - next);
        }
        return true;
    }
};

}  // namespace

// A new GraphWriter per call starts numbering afresh, so nothing carries over from one stream to
// the next.
Result<std::string> write(const Graph& graph) {
    return GraphWriter(graph).run();
}

}  // namespace platform::nrbf
