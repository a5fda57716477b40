/*
 * Appends the records of a binary object stream to a string, so a test can spell out a stream
 * field by field. Appending calls return the same object, which lets a whole stream be one chain
 * in file order; nothing is checked, so malformed streams are built the same way as good ones. The
 * finished bytes are read through str() or the string_view conversion, which stay valid only while
 * the builder lives and is not appended to.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// Builds streams byte by byte for the codec's golden and hostile-file tests.
namespace nrbf_test {

class Bytes {
public:
    Bytes& u8(std::uint8_t v) {
        s_.push_back(static_cast<char>(v));
        return *this;
    }
    Bytes& u8s(std::initializer_list<std::uint8_t> vs) {
        for (auto v : vs) {
            u8(v);
        }
        return *this;
    }
    // Least significant byte first: -2 becomes fe ff ff ff. The shifts work on the unsigned value,
    // so the sign plays no part in them.
    Bytes& i32(std::int32_t v) {
        auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) {
            u8(static_cast<std::uint8_t>(u >> (8 * i)));
        }
        return *this;
    }
    // A LengthPrefixedString with a one-byte length (texts under 128 bytes).
    Bytes& str(std::string_view text) {
        u8(static_cast<std::uint8_t>(text.size()));
        s_.append(text);
        return *this;
    }
    // Takes 17 bytes, one type byte and four Int32 fields, so the next record starts at offset 17.
    Bytes& header(std::int32_t root = 1) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
    Bytes& library(std::int32_t id, std::string_view name = "Lib") { return u8(12).i32(id).str(name); }
    Bytes& string(std::int32_t id, std::string_view text) { return u8(6).i32(id).str(text); }
    Bytes& ref(std::int32_t id) { return u8(9).i32(id); }
    Bytes& null() { return u8(10); }
    Bytes& end() { return u8(11); }
    // ClassWithMembersAndTypes with members of one kind: Int32 primitives or untyped objects.
    Bytes& classInts(std::int32_t id, std::string_view name, std::initializer_list<std::string_view> members,
                     std::int32_t library) {
        u8(5).i32(id).str(name).i32(static_cast<std::int32_t>(members.size()));
        for (auto m : members) {
            str(m);
        }
        // All type bytes come before the first Int32 code, so the two loops cannot be merged.
        for (std::size_t i = 0; i < members.size(); ++i) {
            u8(0);
        }
        for (std::size_t i = 0; i < members.size(); ++i) {
            u8(8);
        }
        return i32(library);
    }
    Bytes& classObjects(std::int32_t id, std::string_view name,
                        std::initializer_list<std::string_view> members, std::int32_t library) {
        u8(5).i32(id).str(name).i32(static_cast<std::int32_t>(members.size()));
        for (auto m : members) {
            str(m);
        }
        // This type has no extra information, so the library id follows at once.
        for (std::size_t i = 0; i < members.size(); ++i) {
            u8(2);
        }
        return i32(library);
    }
    Bytes& objectArray(std::int32_t id, std::int32_t length) { return u8(16).i32(id).i32(length); }

    const std::string& str() const { return s_; }
    operator std::string_view() const { return s_; }
    std::size_t size() const { return s_.size(); }

private:
    std::string s_;
};

}  // namespace nrbf_test
