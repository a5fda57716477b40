#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/store/nrbf_types.h"

namespace platform::nrbf {

// Appends single records of the format to a byte string; knows nothing of ids or order.
class RecordWriter {
public:
    explicit RecordWriter(std::string& out) : out_(out) {}

    void header(std::int32_t rootId, std::int32_t headerId = -1);
    void library(std::int32_t id, std::string_view name);
    // The full class record: (System)ClassWithMembers(AndTypes) as `cls` says, with its library id
    // as given (the caller maps ids).
    void classRecord(std::int32_t id, const ClassInfo& cls, std::int32_t libraryId);
    void classWithId(std::int32_t id, std::int32_t metadataId);
    void string(std::int32_t id, std::string_view text);
    // A BinaryArray of type Single, rank 1; `elementType.libraryId` is written as given.
    void binaryArray(std::int32_t id, std::int32_t length, const MemberType& elementType);
    void arraySinglePrimitive(std::int32_t id, std::int32_t length, PrimitiveType type);
    void arraySingleObject(std::int32_t id, std::int32_t length);
    void arraySingleString(std::int32_t id, std::int32_t length);
    void memberReference(std::int32_t id);
    void objectNull();
    // `count` nulls in a row, as the standard writer puts them: ObjectNull for one,
    // ObjectNullMultiple256 below 256, ObjectNullMultiple from 256 on.
    void nulls(std::int32_t count);
    // A primitive's bytes alone, as in a member of primitive type or a primitive array; a Decimal
    // is written as `decimalText`.
    void primitive(const Primitive& value, std::string_view decimalText = {});
    void memberPrimitiveTyped(const Primitive& value, std::string_view decimalText = {});
    void messageEnd();

    void u8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void i32(std::int32_t v);
    void lengthPrefixed(std::string_view text);

private:
    void memberType(const MemberType& t, bool info);

    std::string& out_;
};

// Writes a graph as the standard writer (BinaryFormatter) writes the same objects: ids are
// given anew from one counter shared by libraries, objects and strings (root 1), which, as in the
// standard writer, also advances when an object met before is referred to again, unless it is
// the very object referred to last; the root comes
// first and every other class or array object is written after it, in the order in which it was
// first referred to; a string is written inline at its first use and referred to after that; a
// class's full record comes with its first object and ClassWithId records with the rest; library
// records come just before the first record that needs them; runs of null elements are written
// as null-multiple records. A graph read from a stream of the standard writer is written back to
// the same bytes. Fails (InvalidGraph) on references to missing objects or libraries and on values
// that do not fit their member's type.
Result<std::string> write(const Graph& graph);

}  // namespace platform::nrbf
