#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

// The record graph of an object stream in the format published as MS-NRBF ([MS-NRBF] 2.x):
// what nrbf::read produces and nrbf::write consumes. Objects (class instances, strings, arrays)
// carry the ids of the stream; members and array elements hold nulls, primitives or references
// to other objects by id.
namespace platform::nrbf {

// [MS-NRBF] 2.1.2.1 RecordTypeEnumeration.
enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

// [MS-NRBF] 2.1.2.2 BinaryTypeEnumeration: how a member or an array element is typed.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// [MS-NRBF] 2.1.2.3 PrimitiveTypeEnumeration. None (0) is ours: "not a primitive".
enum class PrimitiveType : std::uint8_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

// True for the types a member, an array element or a MemberPrimitiveTyped record may have.
bool isValuePrimitive(PrimitiveType type);
// Bytes a value of the type takes in the stream; 0 for Char and Decimal, whose size varies.
std::size_t primitiveSize(PrimitiveType type);
std::string_view primitiveName(PrimitiveType type);

// The type of one member or of an array's elements: the binary type and its additional info.
struct MemberType {
    BinaryType binary = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;  // for Primitive and PrimitiveArray
    std::string className;                          // for SystemClass and Class
    std::int32_t libraryId = 0;                     // for Class: the library that declares it

    static MemberType ofPrimitive(PrimitiveType type) { return {BinaryType::Primitive, type, {}, 0}; }
    static MemberType ofString() { return {BinaryType::String, PrimitiveType::None, {}, 0}; }
    static MemberType ofClass(std::string name, std::int32_t library) {
        return {BinaryType::Class, PrimitiveType::None, std::move(name), library};
    }
    bool operator==(const MemberType&) const = default;
};

// A class's metadata as its first class record carries it; later objects of the class share it.
struct ClassInfo {
    std::string name;
    std::int32_t libraryId = 0;  // 0 for system classes, which have no library record
    bool system = false;         // written as SystemClassWith...
    bool hasTypes = true;        // ...WithMembersAndTypes; without types every value is a record
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;  // one per member when hasTypes, else empty

    // Index of the member with this name, or -1.
    int memberIndex(std::string_view member) const;
};

// A primitive value: its type and its bits as they stand in the stream (little-endian,
// zero-extended to 64 bits). A Char holds its UTF-16 code unit (written as UTF-8); a Decimal
// holds the index of its text in Graph::decimals.
struct Primitive {
    PrimitiveType type = PrimitiveType::None;
    std::uint64_t bits = 0;

    static Primitive ofInt32(std::int32_t v) { return {PrimitiveType::Int32, static_cast<std::uint32_t>(v)}; }
    static Primitive ofBoolean(bool v) { return {PrimitiveType::Boolean, v ? 1u : 0u}; }
    std::int32_t asInt32() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)); }
    bool asBoolean() const { return bits != 0; }  // as the standard reader: any non-zero byte is true
    bool operator==(const Primitive&) const = default;
};

// One member value or array element: null, a primitive, or a reference to an object by id.
struct Value {
    enum class Kind : std::uint8_t { Null, Primitive, Reference };
    Kind kind = Kind::Null;
    std::int32_t ref = 0;  // for Reference
    Primitive primitive;   // for Primitive

    static Value null() { return {}; }
    static Value of(Primitive p) { return {Kind::Primitive, 0, p}; }
    static Value reference(std::int32_t id) { return {Kind::Reference, id, {}}; }
    bool isNull() const { return kind == Kind::Null; }
    bool isReference() const { return kind == Kind::Reference; }
    bool isPrimitive() const { return kind == Kind::Primitive; }
    bool operator==(const Value&) const = default;
};

// An element of an array that is not null; arrays keep only these, so that a long run of nulls
// (one ObjectNullMultiple record) costs nothing.
struct ArrayItem {
    std::int32_t index = 0;
    Value value;
    bool operator==(const ArrayItem&) const = default;
};

struct Object {
    enum class Kind : std::uint8_t { Class, String, Array };
    Kind kind = Kind::Class;
    std::int32_t id = 0;
    std::size_t offset = 0;  // byte of the stream where its record starts (0 for built graphs)

    // Class: metadata and one value per member, in member order.
    std::shared_ptr<const ClassInfo> cls;
    std::vector<Value> values;

    // String.
    std::string text;

    // Array: the record it is written as (BinaryArray, ArraySinglePrimitive, ArraySingleObject or
    // ArraySingleString), its element type, length and non-null elements in index order.
    RecordType arrayRecord = RecordType::BinaryArray;
    MemberType elementType;
    std::int32_t length = 0;
    std::vector<ArrayItem> items;

    // The value of member `name` of a class object, or nullptr when there is no such member.
    const Value* member(std::string_view name) const;
    // Element i of an array (a null value when absent).
    const Value& element(std::int32_t index) const;
};

struct Library {
    std::int32_t id = 0;
    std::string name;
    bool operator==(const Library&) const = default;
};

// A whole stream: header, libraries and every object by id.
class Graph {
public:
    std::int32_t rootId = 1;
    std::int32_t headerId = -1;
    std::int32_t majorVersion = 1;
    std::int32_t minorVersion = 0;
    std::vector<Library> libraries;
    std::vector<std::string> decimals;  // texts of Decimal primitives, by Primitive::bits

    // Adds an object; its id must not be in use (returns nullptr then). The pointer stays valid
    // until the next add.
    Object* add(Object object);
    const Object* find(std::int32_t id) const;
    Object* find(std::int32_t id);
    // Position of the object with this id in objects(), or -1.
    std::ptrdiff_t position(std::int32_t id) const;
    const Object* root() const { return find(rootId); }
    const Library* library(std::int32_t id) const;
    const std::vector<Object>& objects() const { return objects_; }
    void reserve(std::size_t objects);

private:
    std::vector<Object> objects_;
    // Position + 1 by id for small positive ids (the standard writer's are 1, 2, 3...), else a map.
    std::vector<std::uint32_t> dense_;
    std::unordered_map<std::int32_t, std::uint32_t> sparse_;
};

// [MS-NRBF] kinds of failure, stable for tests and callers.
enum class ErrorKind {
    Truncated,          // the stream ends inside a record
    BadRecord,          // a record type that cannot stand here, or an unknown one
    BadValue,           // a field with a value the format forbids (version, length, enum, utf-8)
    Unsupported,        // valid in the format but not handled here (method calls, multi-dim arrays)
    TooLarge,           // a count or length larger than the rest of the stream or a limit
    DuplicateId,        // two objects or libraries with one id
    DanglingReference,  // a reference, metadata id or library id that names nothing
    Cycle,              // references that lead back to an object they start from
    TooDeep,            // records nested deeper than the limit
    WrongShape,         // a valid stream whose objects are not what the caller expects
    InvalidGraph,       // (writer) a graph that cannot be written
};

std::string_view errorKindName(ErrorKind kind);

struct Error {
    static constexpr std::size_t kNoOffset = static_cast<std::size_t>(-1);

    ErrorKind kind = ErrorKind::BadValue;
    std::size_t offset = kNoOffset;  // byte of the stream where the problem was found
    std::string message;

    // "byte 18: unexpected end of the stream in a string" (without the offset when there is none).
    std::string text() const;
};

// A value or an error.
template <class T>
class Result {
public:
    Result(T value) : v_(std::move(value)) {}
    Result(Error error) : v_(std::move(error)) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<0>(v_); }
    const T& value() const { return std::get<0>(v_); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    const Error& error() const { return std::get<1>(v_); }

private:
    std::variant<T, Error> v_;
};

}  // namespace platform::nrbf
