/*
 * Parses a .NET binary serialization stream (MS-NRBF) into a Graph of strings, arrays and class
 * instances. read builds a Reader for one pass: readStream walks the records up to MessageEnd,
 * adding objects to the graph and noting each reference as an edge, and checkReferences then tests
 * the edges, which can only be done once all objects are known. The parsing methods share the
 * position pos_ and return false on failure; fail keeps the error that run returns. Counts and
 * lengths from the input are checked against the bytes left or the ReadLimits before memory is set
 * aside for them.
 */
#include "platform/store/nrbf_reader.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace platform::nrbf {

namespace {

// Used for error messages, so it has to cope with any byte: a value that matches no case falls out
// of the switch and is shown as a number.
std::string recordName(std::uint8_t type) {
    switch (static_cast<RecordType>(type)) {
        case RecordType::SerializedStreamHeader:
            return "SerializedStreamHeader";
        case RecordType::ClassWithId:
            return "ClassWithId";
        case RecordType::SystemClassWithMembers:
            return "SystemClassWithMembers";
        case RecordType::ClassWithMembers:
            return "ClassWithMembers";
        case RecordType::SystemClassWithMembersAndTypes:
            return "SystemClassWithMembersAndTypes";
        case RecordType::ClassWithMembersAndTypes:
            return "ClassWithMembersAndTypes";
        case RecordType::BinaryObjectString:
            return "BinaryObjectString";
        case RecordType::BinaryArray:
            return "BinaryArray";
        case RecordType::MemberPrimitiveTyped:
            return "MemberPrimitiveTyped";
        case RecordType::MemberReference:
            return "MemberReference";
        case RecordType::ObjectNull:
            return "ObjectNull";
        case RecordType::MessageEnd:
            return "MessageEnd";
        case RecordType::BinaryLibrary:
            return "BinaryLibrary";
        case RecordType::ObjectNullMultiple256:
            return "ObjectNullMultiple256";
        case RecordType::ObjectNullMultiple:
            return "ObjectNullMultiple";
        case RecordType::ArraySinglePrimitive:
            return "ArraySinglePrimitive";
        case RecordType::ArraySingleObject:
            return "ArraySingleObject";
        case RecordType::ArraySingleString:
            return "ArraySingleString";
        case RecordType::MethodCall:
            return "MethodCall";
        case RecordType::MethodReturn:
            return "MethodReturn";
    }
    return "unknown record type " + std::to_string(type);
}

// True for the records that define an object with an id of its own. Libraries, nulls, references
// and boxed primitives are not among them; readStream and valueRecord rely on this before they
// call objectRecord.
bool isObjectRecord(std::uint8_t type) {
    switch (static_cast<RecordType>(type)) {
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::BinaryObjectString:
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
            return true;
        default:
            return false;
    }
}

// Good for a single run, which moves the graph out. It holds only a view of the input, so the
// bytes have to stay alive until run returns.
class Reader {
public:
    Reader(std::string_view in, const ReadLimits& limits) : in_(in), limits_(limits) {}

    Result<Graph> run() {
        // The smallest object record takes 6 bytes; the guess is capped so that no input reserves much.
        graph_.reserve(std::min<std::size_t>(in_.size() / 24, 1 << 16));
        // The order matters: checkReferences looks up objects by id and would report false gaps in
        // a half-read graph. Whenever either step returns false, fail has set error_, so it can be
        // dereferenced.
        if (!readStream() || !checkReferences()) {
            return *error_;
        }
        return std::move(graph_);
    }

private:
    // A reference from one object to another (or to an object written inline in it).
    struct Edge {
        // Here `from` is the object that holds the value, `to` the id it names, and `offset` the
        // position of the record that made the reference, kept for error messages.
        std::int32_t from;
        std::int32_t to;
        std::size_t offset;
    };

    std::string_view in_;
    ReadLimits limits_;
    std::size_t pos_ = 0;
    Graph graph_;
    // Class layouts by the id of the object whose record spelled them out. Objects of the same
    // class share one ClassInfo.
    std::unordered_map<std::int32_t, std::shared_ptr<const ClassInfo>> metadata_;
    // Libraries and objects draw their ids from one number space, so library and newObjectId each
    // check both tables.
    std::unordered_set<std::int32_t> libraryIds_;
    std::vector<Edge> edges_;
    // Running total of class members and stored array elements over the whole stream; it is never
    // reduced.
    std::size_t values_ = 0;
    std::optional<Error> error_;

    // Cannot wrap below zero, because pos_ is moved forward only after a check that enough bytes
    // remain. New reading code has to keep to that.
    std::size_t left() const { return in_.size() - pos_; }

    // Only the first error is kept, as the one closest to the cause. Always returning false lets
    // callers write `return fail(...)`.
    bool fail(ErrorKind kind, std::size_t offset, std::string message) {
        if (!error_) {
            error_ = Error{kind, offset, std::move(message)};
        }
        return false;
    }

    // The bounds check behind the fixed-size reads; `what` names the item in the message. On
    // failure pos_ does not move.
    bool need(std::size_t n, const char* what) {
        if (left() < n) {
            return fail(ErrorKind::Truncated, pos_, std::string("unexpected end of the stream in ") + what);
        }
        return true;
    }

    bool u8(std::uint8_t& v, const char* what) {
        if (!need(1, what)) {
            return false;
        }
        v = static_cast<std::uint8_t>(in_[pos_++]);
        return true;
    }

    // Assembles a little-endian number byte by byte, so the result does not depend on the machine:
    // 2C 01 00 00 gives 0x2C + (0x01 << 8) = 300. `size` must not exceed 8, the width of the
    // result. The inner cast to uint8_t stops a negative char from spreading sign bits over the
    // higher bytes.
    bool raw(std::uint64_t& v, std::size_t size, const char* what) {
        if (!need(size, what)) {
            return false;
        }
        v = 0;
        for (std::size_t i = 0; i < size; ++i) {
            v |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(in_[pos_ + i])) << (8 * i);
        }
        pos_ += size;
        return true;
    }

    bool i32(std::int32_t& v, const char* what) {
        std::uint64_t bits = 0;
        if (!raw(bits, 4, what)) {
            return false;
        }
        // Goes through uint32_t to drop the upper half and keep the bit pattern, so FF FF FF FF
        // becomes -1.
        v = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
        return true;
    }

    // [MS-NRBF] 2.1.1.6 LengthPrefixedString: a 7-bit encoded byte count (1 to 5 bytes), then UTF-8.
    bool lps(std::string& v, const char* what) {
        std::size_t start = pos_;
        std::uint32_t length = 0;
        for (int i = 0;; ++i) {
            std::uint8_t b = 0;
            if (!u8(b, what)) {
                return false;
            }
            // The fifth byte lands at bit 28, where only three more bits fit into 31. A fifth byte
            // with its continuation bit set is at least 0x80 and fails here too, so the loop ends
            // after five bytes at the latest.
            if (i == 4 && b > 0x07) {
                return fail(ErrorKind::BadValue, start,
                            std::string("length of ") + what + " does not fit 31 bits");
            }
            // Each byte adds seven bits, lowest group first: AC 02 gives 0x2C + (2 << 7) = 44 +
            // 256 = 300.
            length |= static_cast<std::uint32_t>(b & 0x7f) << (7 * i);
            if ((b & 0x80) == 0) {
                break;
            }
        }
        // Compared before the copy, so a short input that claims a huge length cannot cause a
        // large allocation.
        if (length > left()) {
            return fail(ErrorKind::TooLarge, start,
                        std::string(what) + " of " + std::to_string(length) + " bytes is longer than the " +
                            std::to_string(left()) + " bytes left");
        }
        v.assign(in_.data() + pos_, length);
        pos_ += length;
        return true;
    }

    // Reads an id and refuses 0. Negative ids are accepted.
    bool objectId(std::int32_t& id, const char* what) {
        std::size_t at = pos_;
        if (!i32(id, what)) {
            return false;
        }
        if (id == 0) {
            return fail(ErrorKind::BadValue, at, std::string(what) + " is 0");
        }
        return true;
    }

    // A count the following bytes must back: at least `minBytesEach` bytes per counted thing.
    bool count(std::int32_t& n, std::size_t minBytesEach, const char* what) {
        std::size_t at = pos_;
        if (!i32(n, what)) {
            return false;
        }
        if (n < 0) {
            return fail(ErrorKind::BadValue, at,
                        std::string(what) + " " + std::to_string(n) + " is negative");
        }
        // Multiplied in 64 bits, where a 31-bit count cannot overflow. With 2 bytes each, a count
        // of 1000 needs at least 2000 bytes to follow.
        if (static_cast<std::uint64_t>(n) * minBytesEach > left()) {
            return fail(ErrorKind::TooLarge, at,
                        std::string(what) + " " + std::to_string(n) + " is more than the " +
                            std::to_string(left()) + " bytes left can hold");
        }
        return true;
    }

    bool primitiveType(PrimitiveType& type, const char* what) {
        std::size_t at = pos_;
        std::uint8_t b = 0;
        if (!u8(b, what)) {
            return false;
        }
        type = static_cast<PrimitiveType>(b);
        // Validated here so that primitive, primitiveSize and primitiveName later get only types
        // that stand for a value.
        if (!isValuePrimitive(type)) {
            return fail(ErrorKind::BadValue, at,
                        std::string(what) + " " + std::to_string(b) + " is not a primitive type");
        }
        return true;
    }

    // Reads the bare value, without a type byte in front; the caller knows the type from the
    // member, the array or a preceding byte. The result always fits v.bits, either as the value's
    // bits or as an index.
    bool primitive(PrimitiveType type, Primitive& v) {
        v.type = type;
        if (type == PrimitiveType::Decimal) {
            std::string text;
            if (!lps(text, "a Decimal")) {
                return false;
            }
            // A Decimal is stored as text of varying length, so the text goes into graph_.decimals
            // and bits holds its index there.
            v.bits = graph_.decimals.size();
            graph_.decimals.push_back(std::move(text));
            return true;
        }
        if (type == PrimitiveType::Char) {
            // One UTF-16 code unit as UTF-8: 1 to 3 bytes, shortest form, no surrogate halves.
            std::size_t at = pos_;
            std::uint8_t b = 0;
            if (!u8(b, "a Char")) {
                return false;
            }
            // The lead byte tells how many bytes follow. The 9 marks bytes that cannot start a
            // Char: continuation bytes, and four-byte leads, whose characters need two UTF-16
            // units.
            std::size_t extra = b < 0x80 ? 0 : (b & 0xe0) == 0xc0 ? 1 : (b & 0xf0) == 0xe0 ? 2 : 9;
            if (extra == 9) {
                return fail(ErrorKind::BadValue, at, "a Char is not one UTF-16 code unit in UTF-8");
            }
            // The mask strips the length marker: 0x1f when one byte follows, 0x0f when two do. For
            // E2 82 AC it starts with 2, then gets (2 << 6) | 0x02 = 130 and (130 << 6) | 0x2C =
            // 8364, which is U+20AC.
            std::uint64_t cp = extra == 0 ? b : (b & (0x3f >> extra));
            for (std::size_t i = 0; i < extra; ++i) {
                std::uint8_t c = 0;
                if (!u8(c, "a Char")) {
                    return false;
                }
                if ((c & 0xc0) != 0x80) {
                    return fail(ErrorKind::BadValue, at, "a Char is not valid UTF-8");
                }
                cp = (cp << 6) | (c & 0x3f);
            }
            // Refuses values written with more bytes than they need, such as C1 BF for 127, and
            // the surrogate range D800 to DFFF.
            if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (cp >= 0xd800 && cp <= 0xdfff)) {
                return fail(ErrorKind::BadValue, at, "a Char is not valid UTF-8");
            }
            v.bits = cp;
            return true;
        }
        // The remaining types have a fixed width and are kept as raw bits; giving them a meaning
        // is left to whoever reads the Primitive.
        return raw(v.bits, primitiveSize(type), primitiveName(type).data());
    }

    // Reads a BinaryLibrary record whose type byte has already been consumed. It can turn up at
    // the top level or right before a value, hence the two callers.
    bool library() {
        std::size_t at = pos_;
        Library lib;
        if (!objectId(lib.id, "a library id") || !lps(lib.name, "a library name")) {
            return false;
        }
        if (libraryIds_.count(lib.id) || graph_.find(lib.id)) {
            return fail(ErrorKind::DuplicateId, at,
                        "library id " + std::to_string(lib.id) + " is already in use");
        }
        libraryIds_.insert(lib.id);
        graph_.libraries.push_back(std::move(lib));
        return true;
    }

    // A library has to be declared before it is used, unlike an object, which may be referenced
    // before it appears. `at` is the position of the id, for the message.
    bool knownLibrary(std::int32_t id, std::size_t at) {
        if (!libraryIds_.count(id)) {
            return fail(ErrorKind::DanglingReference, at,
                        "library " + std::to_string(id) +
                            " has not been declared by an earlier BinaryLibrary record");
        }
        return true;
    }

    // [MS-NRBF] 2.1.1.8 / 2.3.1.2: the additional info that follows a binary type.
    bool additionalInfo(MemberType& t) {
        // Only four binary types carry extra data; for the others nothing is read. Misjudging this
        // for one member would shift everything that follows it in the stream.
        switch (t.binary) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                return primitiveType(t.primitive, "a member's primitive type");
            case BinaryType::SystemClass:
                return lps(t.className, "a class name");
            case BinaryType::Class: {
                if (!lps(t.className, "a class name")) {
                    return false;
                }
                std::size_t at = pos_;
                // A plain i32 is enough: library never registers the id 0, so knownLibrary turns
                // it away.
                return i32(t.libraryId, "a library id") && knownLibrary(t.libraryId, at);
            }
            default:
                return true;
        }
    }

    bool binaryType(MemberType& t) {
        std::size_t at = pos_;
        std::uint8_t b = 0;
        if (!u8(b, "a binary type")) {
            return false;
        }
        // Checked before the cast, so that the switch in additionalInfo, whose default accepts
        // everything, never sees an undefined type.
        if (b > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
            return fail(ErrorKind::BadValue, at,
                        "binary type " + std::to_string(b) + " is not one of 0 to 7");
        }
        t.binary = static_cast<BinaryType>(b);
        return true;
    }

    // To be called before graph_.add, for each object. The size test comes first: with maxObjects
    // at 100, the hundredth object is accepted and the next one refused.
    bool newObjectId(std::int32_t id, std::size_t at) {
        if (graph_.objects().size() >= limits_.maxObjects) {
            return fail(ErrorKind::TooLarge, at,
                        "more than " + std::to_string(limits_.maxObjects) + " objects");
        }
        if (graph_.find(id) || libraryIds_.count(id)) {
            return fail(ErrorKind::DuplicateId, at, "object id " + std::to_string(id) + " is already in use");
        }
        return true;
    }

    // Counts `n` more values against the limit.
    bool budget(std::size_t n, std::size_t at) {
        values_ += n;
        if (values_ > limits_.maxValues) {
            return fail(
                ErrorKind::TooLarge, at,
                "more than " + std::to_string(limits_.maxValues) + " member values and elements in all");
        }
        return true;
    }

    // Bounds the recursion from valueRecord through objectRecord into classRecord or array and
    // back, which would otherwise let the input decide how much stack is used.
    bool nested(int depth, std::size_t at) {
        if (depth > limits_.maxNesting) {
            return fail(ErrorKind::TooDeep, at,
                        "records nested more than " + std::to_string(limits_.maxNesting) + " deep");
        }
        return true;
    }

    // A value written as a record: in an untyped member, a member not of a primitive type, or an
    // element of an array of objects or strings. `nullRun` (arrays only) receives the count of a
    // null-multiple record.
    bool valueRecord(std::int32_t owner, int depth, Value& out, std::int64_t* nullRun) {
        // Loops only for BinaryLibrary records, any number of which may precede the value. Each
        // other case returns or leaves the switch for the inline-object code below.
        for (;;) {
            std::size_t at = pos_;
            std::uint8_t type = 0;
            if (!u8(type, "a member value")) {
                return false;
            }
            switch (static_cast<RecordType>(type)) {
                case RecordType::BinaryLibrary:
                    if (!library()) {
                        return false;
                    }
                    continue;
                case RecordType::ObjectNull:
                    out = Value::null();
                    return true;
                case RecordType::MemberReference: {
                    std::int32_t id = 0;
                    if (!objectId(id, "a referenced id")) {
                        return false;
                    }
                    // The target may not have been read yet, so only the edge is noted here;
                    // checkReferences finds out later whether the object exists.
                    edges_.push_back({owner, id, at});
                    out = Value::reference(id);
                    return true;
                }
                case RecordType::MemberPrimitiveTyped: {
                    PrimitiveType pt = PrimitiveType::None;
                    Primitive p;
                    if (!primitiveType(pt, "a MemberPrimitiveTyped type") || !primitive(pt, p)) {
                        return false;
                    }
                    out = Value::of(p);
                    return true;
                }
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple: {
                    // Members pass no nullRun, because one record standing for several nulls makes
                    // sense only among array elements.
                    if (!nullRun) {
                        return fail(ErrorKind::BadRecord, at, recordName(type) + " record outside an array");
                    }
                    std::int64_t n = 0;
                    if (static_cast<RecordType>(type) == RecordType::ObjectNullMultiple256) {
                        std::uint8_t b = 0;
                        if (!u8(b, "a null count")) {
                            return false;
                        }
                        n = b;
                    } else {
                        std::int32_t c = 0;
                        if (!i32(c, "a null count")) {
                            return false;
                        }
                        n = c;
                    }
                    // A count of 0 must not get through: array treats run == 0 as "no run" and
                    // would take the record for one ordinary null element.
                    if (n <= 0) {
                        return fail(ErrorKind::BadValue, at,
                                    "null count " + std::to_string(n) + " is not positive");
                    }
                    *nullRun = n;
                    out = Value::null();
                    return true;
                }
                default:
                    break;
            }
            if (!isObjectRecord(type)) {
                return fail(ErrorKind::BadRecord, at, recordName(type) + " record cannot stand as a value");
            }
            // Tested before the recursive call, with the depth that the inline object will have.
            if (!nested(depth + 1, at)) {
                return false;
            }
            std::int32_t id = 0;
            if (!objectRecord(type, at, depth + 1, id)) {
                return false;
            }
            // An object written inline is stored in the graph like any other, and its owner gets a
            // reference to it. Consumers therefore see no difference between inline and separately
            // written objects, and the cycle check covers both.
            edges_.push_back({owner, id, at});
            out = Value::reference(id);
            return true;
        }
    }

    // Dispatches a record whose type byte has been read; `at` is the position of that byte. The
    // caller must have checked isObjectRecord, because the default branch takes everything left
    // over for a class record. On success `id` is the new object's id.
    bool objectRecord(std::uint8_t type, std::size_t at, int depth, std::int32_t& id) {
        switch (static_cast<RecordType>(type)) {
            case RecordType::BinaryObjectString: {
                std::size_t idAt = pos_;
                Object o;
                o.kind = Object::Kind::String;
                o.offset = at;
                // The id is checked before the text is read, so a duplicate is reported without
                // copying the string.
                if (!objectId(o.id, "a string's id") || !newObjectId(o.id, idAt) ||
                    !lps(o.text, "a string")) {
                    return false;
                }
                id = o.id;
                graph_.add(std::move(o));
                return true;
            }
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                return array(static_cast<RecordType>(type), at, depth, id);
            default:
                return classRecord(static_cast<RecordType>(type), at, depth, id);
        }
    }

    // Handles five record types in three steps: get the class layout, register the object, read
    // its member values. ClassWithId borrows the layout of an earlier object; the other four spell
    // it out, with or without member types and with or without a library.
    bool classRecord(RecordType type, std::size_t at, int depth, std::int32_t& id) {
        std::size_t idAt = pos_;
        if (!objectId(id, "an object id")) {
            return false;
        }
        std::shared_ptr<const ClassInfo> cls;
        if (type == RecordType::ClassWithId) {
            std::size_t metaAt = pos_;
            std::int32_t metadataId = 0;
            if (!i32(metadataId, "a metadata id")) {
                return false;
            }
            // Only records already read count, so a class layout cannot be used before it appears,
            // even though objects can.
            auto it = metadata_.find(metadataId);
            if (it == metadata_.end()) {
                return fail(ErrorKind::DanglingReference, metaAt,
                            "ClassWithId refers to metadata of object " + std::to_string(metadataId) +
                                ", which no earlier class record carries");
            }
            cls = it->second;
        } else {
            auto info = std::make_shared<ClassInfo>();
            info->system = type == RecordType::SystemClassWithMembers ||
                           type == RecordType::SystemClassWithMembersAndTypes;
            info->hasTypes = type == RecordType::SystemClassWithMembersAndTypes ||
                             type == RecordType::ClassWithMembersAndTypes;
            std::int32_t members = 0;
            // Each member takes a name (at least 1 byte) and, with types, a binary type byte.
            if (!lps(info->name, "a class name") || !count(members, info->hasTypes ? 2 : 1, "member count")) {
                return false;
            }
            info->memberNames.resize(static_cast<std::size_t>(members));
            for (std::string& name : info->memberNames) {
                if (!lps(name, "a member name")) {
                    return false;
                }
            }
            if (info->hasTypes) {
                info->memberTypes.resize(static_cast<std::size_t>(members));
                // Two passes, because the stream lists the type bytes of all members first and the
                // additional info of all members after them. Reading both in one loop would take
                // the second type byte for info of the first member.
                for (MemberType& t : info->memberTypes) {
                    if (!binaryType(t)) {
                        return false;
                    }
                }
                for (MemberType& t : info->memberTypes) {
                    if (!additionalInfo(t)) {
                        return false;
                    }
                }
            }
            // System classes carry no library id, so reading one here would swallow the first
            // bytes of the member values.
            if (!info->system) {
                std::size_t libAt = pos_;
                if (!i32(info->libraryId, "a library id") || !knownLibrary(info->libraryId, libAt)) {
                    return false;
                }
            }
            cls = std::move(info);
        }
        // Checked only after the layout has been parsed, but before the id is used as a key in
        // metadata_ or in the graph.
        if (!newObjectId(id, idAt)) {
            return false;
        }
        // Registered before the member values are read, so that an object nested in them can
        // already use this layout through ClassWithId. Objects made by ClassWithId are not
        // registered: later records must name the object that carried the layout.
        if (type != RecordType::ClassWithId) {
            metadata_.emplace(id, cls);  // later ClassWithId records refer to this object's id
        }
        Object o;
        o.kind = Object::Kind::Class;
        o.id = id;
        o.offset = at;
        o.cls = cls;
        // Added while still without values, so that a nested object which reuses this id is caught
        // as a duplicate and the edges noted below have a source in the graph.
        graph_.add(std::move(o));

        // A ClassWithId record takes only a few bytes yet may name a class with many members, so
        // the vector below is bounded by this limit and not by the size of the record.
        if (!budget(cls->memberNames.size(), at)) {
            return false;
        }
        std::vector<Value> values(cls->memberNames.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
            // A member declared as primitive is written as its bare value. All others, and every
            // member of a class without types, start with a record type byte.
            if (cls->hasTypes && cls->memberTypes[i].binary == BinaryType::Primitive) {
                Primitive p;
                if (!primitive(cls->memberTypes[i].primitive, p)) {
                    return false;
                }
                values[i] = Value::of(p);
            } else if (!valueRecord(id, depth, values[i], nullptr)) {
                return false;
            }
        }
        // Looked up afresh because nested objects added in between may have moved the graph's
        // storage; a pointer or reference taken before the loop could dangle.
        graph_.find(id)->values = std::move(values);
        return true;
    }

    // Reads the four array record types into one form. They differ in how length and element type
    // are written; from newObjectId on they are treated alike, except that primitive elements have
    // no record bytes.
    bool array(RecordType type, std::size_t at, int depth, std::int32_t& id) {
        std::size_t idAt = pos_;
        Object o;
        o.kind = Object::Kind::Array;
        o.offset = at;
        o.arrayRecord = type;
        if (!objectId(o.id, "an array's id")) {
            return false;
        }
        id = o.id;
        // Shared because the length stands at different places: after shape and rank in a
        // BinaryArray, right after the id in the others. It only rules out negative values;
        // whether the length is plausible depends on the element type, which is read later.
        auto arrayLength = [&] {
            std::size_t lengthAt = pos_;
            if (!i32(o.length, "an array length")) {
                return false;
            }
            if (o.length < 0) {
                return fail(ErrorKind::BadValue, lengthAt,
                            "array length " + std::to_string(o.length) + " is negative");
            }
            return true;
        };
        if (type == RecordType::BinaryArray) {
            std::size_t typeAt = pos_;
            std::uint8_t shape = 0;
            if (!u8(shape, "an array type")) {
                return false;
            }
            if (shape > 5) {
                return fail(ErrorKind::BadValue, typeAt,
                            "array type " + std::to_string(shape) + " is not one of 0 to 5");
            }
            // Shapes 1 to 5 are valid but not read, so they give Unsupported, while 6 and above
            // give BadValue. A shape of 2 is reported by its name, Rectangular.
            if (shape != 0) {
                static const char* const kShapes[] = {"Single",       "Jagged",       "Rectangular",
                                                      "SingleOffset", "JaggedOffset", "RectangularOffset"};
                return fail(ErrorKind::Unsupported, typeAt,
                            std::string("array type ") + kShapes[shape] +
                                ": only single-dimensional arrays are read");
            }
            std::size_t rankAt = pos_;
            std::int32_t rank = 0;
            if (!i32(rank, "an array rank")) {
                return false;
            }
            if (rank != 1) {
                return fail(ErrorKind::BadValue, rankAt,
                            "a single array has rank " + std::to_string(rank) + ", not 1");
            }
            if (!arrayLength()) {
                return false;
            }
            if (!binaryType(o.elementType) || !additionalInfo(o.elementType)) {
                return false;
            }
        } else {
            if (!arrayLength()) {
                return false;
            }
            if (type == RecordType::ArraySinglePrimitive) {
                o.elementType.binary = BinaryType::Primitive;
                if (!primitiveType(o.elementType.primitive, "an array's primitive type")) {
                    return false;
                }
            } else {
                o.elementType.binary =
                    type == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
            }
        }
        if (!newObjectId(id, idAt)) {
            return false;
        }
        // Copied out because the next lines move `o` into the graph, and nested objects may then
        // relocate it there.
        std::int32_t length = o.length;
        MemberType element = o.elementType;
        graph_.add(std::move(o));

        std::vector<ArrayItem> items;
        if (element.binary == BinaryType::Primitive) {
            // At least one byte per element is assumed even if primitiveSize gives 0, which would
            // switch the check off. For 1000 elements of 4 bytes, 4000 bytes must be left.
            std::size_t each = std::max<std::size_t>(1, primitiveSize(element.primitive));
            if (static_cast<std::uint64_t>(length) * each > left()) {
                return fail(ErrorKind::TooLarge, at,
                            "array of " + std::to_string(length) + " " +
                                std::string(primitiveName(element.primitive)) +
                                " values is longer than the " + std::to_string(left()) + " bytes left");
            }
            if (!budget(static_cast<std::size_t>(length), at)) {
                return false;
            }
            // Safe to allocate in full only after the two checks above. Primitive arrays keep each
            // element, so items[i].index equals i.
            items.resize(static_cast<std::size_t>(length));
            for (std::int32_t i = 0; i < length; ++i) {
                items[static_cast<std::size_t>(i)].index = i;
                Primitive p;
                if (!primitive(element.primitive, p)) {
                    return false;
                }
                items[static_cast<std::size_t>(i)].value = Value::of(p);
            }
        } else {
            // Every element takes at least one byte, except in null runs, which are not stored.
            for (std::int32_t i = 0; i < length;) {
                std::size_t elementAt = pos_;
                Value v;
                std::int64_t run = 0;
                if (!valueRecord(id, depth, v, &run)) {
                    return false;
                }
                if (run > 0) {
                    // Compared in 64 bits before the cast: with 10 elements and i at 7, a run of 4
                    // exceeds the 3 left and fails. It also keeps i from overflowing.
                    if (run > length - i) {
                        return fail(ErrorKind::BadValue, elementAt,
                                    "a run of " + std::to_string(run) +
                                        " nulls passes the end of the array (" + std::to_string(length - i) +
                                        " elements left)");
                    }
                    i += static_cast<std::int32_t>(run);
                    continue;
                }
                // A lone null takes up an index but no item, the same as in a run, and does not
                // count against the value limit.
                if (!v.isNull()) {
                    if (!budget(1, elementAt)) {
                        return false;
                    }
                    items.push_back({i, v});
                }
                ++i;
            }
        }
        // A fresh lookup, for the same reason as in classRecord: reading the elements may have
        // added objects.
        graph_.find(id)->items = std::move(items);
        return true;
    }

    // Reads the header and then the top-level records until MessageEnd, the only successful way
    // out. An input that ends without it fails as truncated, even if every object in it was
    // complete.
    bool readStream() {
        std::uint8_t type = 0;
        if (!u8(type, "the stream header")) {
            return false;
        }
        if (type != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
            return fail(
                ErrorKind::BadRecord, 0,
                "the stream starts with " + recordName(type) + ", not a SerializedStreamHeader record");
        }
        // One type byte and two 4-byte ids come before the major version: 1 + 4 + 4 = 9.
        std::size_t versionAt = 9;
        if (!i32(graph_.rootId, "the stream header") || !i32(graph_.headerId, "the stream header") ||
            !i32(graph_.majorVersion, "the stream header") ||
            !i32(graph_.minorVersion, "the stream header")) {
            return false;
        }
        if (graph_.majorVersion != 1 || graph_.minorVersion != 0) {
            return fail(ErrorKind::BadValue, versionAt,
                        "format version " + std::to_string(graph_.majorVersion) + "." +
                            std::to_string(graph_.minorVersion) + " is not 1.0");
        }
        for (;;) {
            std::size_t at = pos_;
            if (!u8(type, "a record (no MessageEnd record)")) {
                return false;
            }
            if (type == static_cast<std::uint8_t>(RecordType::MessageEnd)) {
                return true;
            }
            if (type == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
                if (!library()) {
                    return false;
                }
                continue;
            }
            // Known records that are not handled give Unsupported, to tell them apart from a
            // damaged stream, which gives BadRecord below.
            if (type == static_cast<std::uint8_t>(RecordType::MethodCall) ||
                type == static_cast<std::uint8_t>(RecordType::MethodReturn)) {
                return fail(ErrorKind::Unsupported, at,
                            recordName(type) + " records (remoting) are not read");
            }
            if (!isObjectRecord(type)) {
                return fail(ErrorKind::BadRecord, at,
                            recordName(type) + " record cannot stand at the top level");
            }
            std::int32_t id = 0;
            // Top-level objects have depth 1; each inline object in them adds one.
            if (!objectRecord(type, at, 1, id)) {
                return false;
            }
        }
    }

    // Every reference names an object, the root exists, and no path of references returns to an
    // object it passed through (checked without recursion, so long chains cannot exhaust the stack).
    bool checkReferences() {
        // The offset 1 in this error is where the root id stands, right after the header's type
        // byte.
        if (!graph_.find(graph_.rootId)) {
            return fail(ErrorKind::DanglingReference, 1,
                        "the header names root object " + std::to_string(graph_.rootId) +
                            ", which the stream does not contain");
        }
        const std::vector<Object>& objects = graph_.objects();
        // Turns an id into the object's index in objects, which the arrays below use in place of
        // ids. The result is valid only for ids in the graph: sources are added before their
        // edges, and targets are checked in the loop.
        auto node = [this](std::int32_t id) { return static_cast<std::uint32_t>(graph_.position(id)); };
        // Edges grouped by their source: start[n] .. start[n + 1] are the edges of node n.
        std::vector<std::uint32_t> start(objects.size() + 1, 0);
        std::vector<std::uint32_t> target(edges_.size());
        std::vector<std::size_t> offset(edges_.size());
        std::vector<std::uint32_t> source(edges_.size());
        for (std::size_t e = 0; e < edges_.size(); ++e) {
            if (graph_.position(edges_[e].to) < 0) {
                return fail(ErrorKind::DanglingReference, edges_[e].offset,
                            "reference to object " + std::to_string(edges_[e].to) +
                                ", which the stream does not contain");
            }
            source[e] = node(edges_[e].from);
            // Counts the edges of node n in start[n + 1]; the running sum below turns the counts
            // into ranges. With edges 0 to 1, 0 to 2 and 2 to 1 among three nodes, the counts 0,
            // 2, 0, 1 become 0, 2, 2, 3: node 0 owns slots 0 and 1, node 1 none, node 2 slot 2.
            ++start[source[e] + 1];
        }
        for (std::size_t n = 0; n < objects.size(); ++n) {
            start[n + 1] += start[n];
        }
        {
            // A working copy of the first slots, advanced as edges are placed, because start
            // itself is still needed for the search. The edges of a node keep the order in which
            // they were recorded.
            std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
            for (std::size_t e = 0; e < edges_.size(); ++e) {
                std::uint32_t slot = fill[source[e]]++;
                target[slot] = node(edges_[e].to);
                offset[slot] = edges_[e].offset;
            }
        }
        // kNew has not been visited, kOpen is on the path being followed, kDone has been left with
        // all its references followed.
        enum : std::uint8_t { kNew, kOpen, kDone };
        std::vector<std::uint8_t> state(objects.size(), kNew);
        // Takes the place of a recursive call: the node and the next of its edges to follow.
        struct Frame {
            std::uint32_t node;
            std::uint32_t next;
        };
        std::vector<Frame> stack;
        std::uint32_t rootNode = node(graph_.rootId);
        // Runs one turn more than there are objects: turn 0 is the root, turn n0 is object n0 - 1.
        // Objects the root does not reach are searched as well, so a cycle among them is also
        // reported.
        for (std::size_t n0 = 0; n0 <= objects.size(); ++n0) {
            // The root first, so that depth counts from it; then whatever is left.
            std::uint32_t first = n0 == 0 ? rootNode : static_cast<std::uint32_t>(n0 - 1);
            if (state[first] != kNew) {
                continue;
            }
            state[first] = kOpen;
            stack.push_back({first, start[first]});
            while (!stack.empty()) {
                Frame& f = stack.back();
                if (f.next == start[f.node + 1]) {
                    state[f.node] = kDone;
                    stack.pop_back();
                    continue;
                }
                // Advanced before anything is pushed, so the node resumes at its next edge. The
                // reference f must not be used after push_back, which may move the stack.
                std::uint32_t e = f.next++;
                std::uint32_t to = target[e];
                // An open target lies on the current path, so this edge closes a cycle; an object
                // that refers to itself is caught the same way. A target that is kDone is merely
                // shared by several owners and is not followed again.
                if (state[to] == kOpen) {
                    return fail(ErrorKind::Cycle, offset[e],
                                "reference to object " + std::to_string(objects[to].id) +
                                    " leads back to an object that refers to it");
                }
                if (state[to] == kNew) {
                    // The stack holds the current path including its start: with a limit of 3, a
                    // path of three objects passes and a step to a fourth new one fails.
                    if (stack.size() >= static_cast<std::size_t>(limits_.maxReferenceDepth)) {
                        return fail(ErrorKind::TooDeep, offset[e],
                                    "references chain more than " +
                                        std::to_string(limits_.maxReferenceDepth) + " objects deep");
                    }
                    state[to] = kOpen;
                    stack.push_back({to, start[to]});
                }
            }
        }
        return true;
    }
};

}  // namespace

// Each call uses a Reader of its own, so calls share no state. Strings are copied into the graph,
// which therefore does not depend on `bytes` afterwards.
Result<Graph> read(std::string_view bytes, const ReadLimits& limits) {
    return Reader(bytes, limits).run();
}

}  // namespace platform::nrbf
