#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace platform::scene {

// One value of a parsed file. Scalars hold their value; a list or an object holds its items,
// which sit side by side in the tree. An object's items are its members, sorted by key.
class JsonValue {
public:
    enum class Type : uint8_t { Null, Bool, Int, Unsigned, Float, String, Array, Object };

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isBool() const { return type_ == Type::Bool; }
    bool isString() const { return type_ == Type::String; }
    bool isArray() const { return type_ == Type::Array; }
    bool isObject() const { return type_ == Type::Object; }
    // Any number; an integer is one that was written without a fraction or exponent.
    bool isNumber() const { return type_ == Type::Int || type_ == Type::Unsigned || type_ == Type::Float; }
    bool isInteger() const { return type_ == Type::Int || type_ == Type::Unsigned; }
    bool isUnsigned() const { return type_ == Type::Unsigned; }
    bool isFloat() const { return type_ == Type::Float; }

    bool boolean() const { return count_ != 0; }
    int64_t integer() const { return payload_.i; }
    uint64_t unsignedInteger() const { return payload_.u; }
    // Any number as a double.
    double number() const;
    std::string_view string() const { return {payload_.text, count_}; }

    // The items of a list or the members of an object.
    size_t size() const { return isArray() || isObject() ? count_ : 0; }
    bool empty() const { return size() == 0; }
    const JsonValue* begin() const { return isArray() || isObject() ? payload_.items : nullptr; }
    const JsonValue* end() const { return begin() + size(); }
    const JsonValue& operator[](size_t i) const { return payload_.items[i]; }
    // The member of an object with this key, or null.
    const JsonValue* find(std::string_view key) const;
    // The key of an object's member.
    std::string_view key() const { return {key_, keySize_}; }

    // The same value as nlohmann's document, for callers that keep a part of the file.
    nlohmann::json toJson() const;
    // As nlohmann writes the value: 2.5, "text", [...].
    std::string dump() const;

private:
    friend class JsonTree;
    friend class JsonTreeBuilder;

    const char* key_ = nullptr;
    uint32_t keySize_ = 0;
    // Bool: 0 or 1; String: its length; Array, Object: the number of items.
    uint32_t count_ = 0;
    union {
        int64_t i;
        uint64_t u;
        double f;
        const char* text;
        const JsonValue* items;
        size_t first;  // while building: the index of the first item
    } payload_{};
    Type type_ = Type::Null;
};

// A parsed JSON file: every value in one array and every string in one buffer, so that a large
// scene takes a few allocations to read and none to free value by value. Keys and values are the
// same as nlohmann's parser gives, a repeated key keeping its last value.
class JsonTree {
public:
    JsonTree() = default;
    JsonTree(const JsonTree&) = delete;
    JsonTree& operator=(const JsonTree&) = delete;

    // Lists and objects nested deeper than this are refused: every reader of the tree walks it
    // by recursion, so a hostile file could otherwise exhaust the stack.
    static constexpr size_t kMaxNesting = 256;

    // False on a syntax error or nesting beyond kMaxNesting, with the message and the byte it was
    // found at. A number beyond the double range throws nlohmann's out_of_range, as its parser does.
    bool parse(std::string_view text, std::string& error, size_t& byte);
    // The document {key: value}.
    void makeObject(std::string_view key, std::string_view value);

    const JsonValue& root() const { return values_.back(); }
    // True when the last parse failed on nesting beyond kMaxNesting.
    bool tooDeep() const { return tooDeep_; }

private:
    friend class JsonTreeBuilder;

    std::string strings_;
    std::vector<JsonValue> values_;
    bool tooDeep_ = false;
};

}  // namespace platform::scene
