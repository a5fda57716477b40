/*
 * Parses JSON into a flat tree: all values lie in one array and all text in one buffer, and a
 * container refers to its items by start and count. The builder takes the parse events, collects
 * items on a stack and moves them to the array as each container closes; finish() then turns
 * positions into pointers. parse() feeds it from text, makeObject() by hand. Both must reserve the
 * text buffer first, because values point into it. Members are sorted by key, which find() relies
 * on.
 */
#include "platform/scene/json_tree.h"

#include <algorithm>
#include <cassert>

namespace platform::scene {

// Integers beyond 2^53 may be rounded on the way to double. Values that are no number give 0.
double JsonValue::number() const {
    switch (type_) {
        case Type::Int:
            return static_cast<double>(payload_.i);
        case Type::Unsigned:
            return static_cast<double>(payload_.u);
        case Type::Float:
            return payload_.f;
        default:
            return 0;
    }
}

const JsonValue* JsonValue::find(std::string_view k) const {
    if (!isObject()) {
        return nullptr;
    }
    // A binary search, correct only because end_object() leaves the members sorted and without
    // repeats. lower_bound gives the first key not less than `k`, so equality still has to be
    // checked.
    const JsonValue* it = std::lower_bound(
        begin(), end(), k, [](const JsonValue& m, std::string_view want) { return m.key() < want; });
    return it != end() && it->key() == k ? it : nullptr;
}

nlohmann::json JsonValue::toJson() const {
    switch (type_) {
        case Type::Null:
            return nullptr;
        case Type::Bool:
            return boolean();
        case Type::Int:
            return payload_.i;
        case Type::Unsigned:
            return payload_.u;
        case Type::Float:
            return payload_.f;
        case Type::String:
            return std::string(string());
        case Type::Array: {
            nlohmann::json out = nlohmann::json::array();
            for (const JsonValue& v : *this) {
                out.push_back(v.toJson());
            }
            return out;
        }
        case Type::Object: {
            nlohmann::json out = nlohmann::json::object();
            for (const JsonValue& v : *this) {
                // emplace() would keep the first of two equal keys, but end_object() has already
                // removed repeats.
                out.emplace(std::string(v.key()), v.toJson());
            }
            return out;
        }
    }
    return nullptr;
}

std::string JsonValue::dump() const {
    return toJson().dump();
}

// Receives nlohmann's parse events. Items of the containers being read wait on a stack; when a
// container closes, its items move to the tree side by side and the container takes their place.
class JsonTreeBuilder {
public:
    explicit JsonTreeBuilder(JsonTree& tree) : tree_(tree) {}

    bool null() { return add(JsonValue{}); }
    bool boolean(bool v) {
        JsonValue j;
        j.type_ = JsonValue::Type::Bool;
        // A bool has no items or length, so count_ holds its value.
        j.count_ = v ? 1 : 0;
        return add(j);
    }
    bool number_integer(int64_t v) {
        JsonValue j;
        j.type_ = JsonValue::Type::Int;
        j.payload_.i = v;
        return add(j);
    }
    bool number_unsigned(uint64_t v) {
        JsonValue j;
        j.type_ = JsonValue::Type::Unsigned;
        j.payload_.u = v;
        return add(j);
    }
    bool number_float(double v, const std::string&) {
        JsonValue j;
        j.type_ = JsonValue::Type::Float;
        j.payload_.f = v;
        return add(j);
    }
    bool string(std::string& s) {
        JsonValue j;
        j.type_ = JsonValue::Type::String;
        // Points into the shared buffer, where the next string follows directly; only count_ tells
        // where this one ends.
        j.payload_.text = store(s);
        j.count_ = static_cast<uint32_t>(s.size());
        return add(j);
    }
    // JSON text has no binary values.
    bool binary(nlohmann::json::binary_t&) { return false; }
    bool start_object(size_t) { return open(JsonValue::Type::Object); }
    bool start_array(size_t) { return open(JsonValue::Type::Array); }
    bool key(std::string& k) {
        // Kept until the next value or container starts and takes it over.
        key_ = store(k);
        keySize_ = static_cast<uint32_t>(k.size());
        return true;
    }
    bool end_object() {
        // From o.first to the end of pending_ lie exactly the members of this object, since inner
        // containers have already shrunk to one entry each.
        Open& o = open_.back();
        auto first = pending_.begin() + static_cast<std::ptrdiff_t>(o.first);
        // As nlohmann's object: members by key, a repeated key keeping its last value.
        std::stable_sort(first, pending_.end(),
                         [](const JsonValue& a, const JsonValue& b) { return a.key() < b.key(); });
        auto last = pending_.end();
        auto out = first;
        for (auto it = first; it != last; ++it) {
            // Drops an entry if the next one has the same key. {"b":1,"a":2,"b":3} sorts to a:2,
            // b:1, b:3 and keeps a:2, b:3; the stable sort is what makes the last b in the text
            // come last.
            if (it + 1 != last && (it + 1)->key() == it->key()) {
                continue;
            }
            *out++ = *it;
        }
        // Must come before close(), which counts what is left in pending_.
        pending_.erase(out, last);
        return close();
    }
    bool end_array() { return close(); }

    template <class Exception>
    bool parse_error(size_t position, const std::string&, const Exception& ex) {
        // Syntax errors are recorded and returned as false. Other exception types go on through
        // parse() to its caller.
        if constexpr (std::is_same_v<Exception, nlohmann::json::parse_error>) {
            error_ = ex.what();
            byte_ = position;
            return false;
        } else {
            throw ex;
        }
    }

    // Call once, after the outermost container or value is complete; that root is the entry left
    // in pending_ and becomes the last element of values_. Only now can positions become pointers,
    // because values_ may have moved while it grew. Growing it afterwards would break them.
    void finish() {
        tree_.values_.push_back(pending_.back());
        for (JsonValue& v : tree_.values_) {
            if (v.type_ == JsonValue::Type::Array || v.type_ == JsonValue::Type::Object) {
                v.payload_.items = tree_.values_.data() + v.payload_.first;
            }
        }
    }

    std::string error_;
    size_t byte_ = 0;
    bool tooDeep_ = false;

private:
    // A container still being read: `self` already has its type and key, `first` is the index in
    // pending_ where its items begin.
    struct Open {
        JsonValue self;
        size_t first;
    };

    const char* store(const std::string& s) {
        // A decoded string is never longer than its text, so the buffer reserved for the whole
        // text never moves.
        assert(tree_.strings_.size() + s.size() <= tree_.strings_.capacity());
        const char* at = tree_.strings_.data() + tree_.strings_.size();
        tree_.strings_.append(s);
        return at;
    }

    bool add(JsonValue v) {
        // Only members of an object take the key; in an array key_ may still hold an older one.
        if (!open_.empty() && open_.back().self.type_ == JsonValue::Type::Object) {
            v.key_ = key_;
            v.keySize_ = keySize_;
        }
        pending_.push_back(v);
        return true;
    }

    bool open(JsonValue::Type type) {
        // open_ holds the containers around the new one, so kMaxNesting levels pass and the next
        // is refused. Returning false stops the parser.
        if (open_.size() >= JsonTree::kMaxNesting) {
            tooDeep_ = true;
            error_ = "lists and objects nested more than " + std::to_string(JsonTree::kMaxNesting) + " deep";
            return false;
        }
        JsonValue self;
        self.type_ = type;
        // The key is copied now because the keys of inner members overwrite key_ before this
        // container closes.
        if (!open_.empty() && open_.back().self.type_ == JsonValue::Type::Object) {
            self.key_ = key_;
            self.keySize_ = keySize_;
        }
        open_.push_back(Open{self, pending_.size()});
        return true;
    }

    // Moves the items to the tree as one run and leaves the container in their place. For
    // [[1,2],3] the inner list puts 1 and 2 at positions 0 and 1; the outer one then puts the
    // inner list and 3 at 2 and 3, with first 2 and count 2, and finish() adds the outer list at
    // 4.
    bool close() {
        Open o = open_.back();
        open_.pop_back();
        JsonValue self = o.self;
        self.payload_.first = tree_.values_.size();
        self.count_ = static_cast<uint32_t>(pending_.size() - o.first);
        tree_.values_.insert(tree_.values_.end(), pending_.begin() + static_cast<std::ptrdiff_t>(o.first),
                             pending_.end());
        pending_.resize(o.first);
        pending_.push_back(self);
        return true;
    }

    JsonTree& tree_;
    std::vector<Open> open_;
    std::vector<JsonValue> pending_;
    const char* key_ = nullptr;
    uint32_t keySize_ = 0;
};

namespace {

// The byte after the bracket that opens one level more than allowed; the parser's events carry
// no position of their own.
size_t tooDeepAt(std::string_view text) {
    size_t depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string. Brackets inside
            // strings do not count as nesting.
            if (ch == '\\') {
                ++i;
            } else if (ch == '"') {
                inString = false;
            }
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            if (++depth > JsonTree::kMaxNesting) {
                return i + 1;
            }
        } else if (ch == ']' || ch == '}') {
            depth = depth > 0 ? depth - 1 : 0;
        }
    }
    return text.size();
}

}  // namespace

// Replaces the former content, so values taken from an earlier parse become invalid. `error` and
// `byte` are set only when it returns false.
bool JsonTree::parse(std::string_view text, std::string& error, size_t& byte) {
    strings_.clear();
    // Needed for correctness, not just speed: a buffer that grew would leave the stored text
    // pointers dangling.
    strings_.reserve(text.size());
    values_.clear();
    // Most files hold about one value per ten bytes.
    values_.reserve(text.size() / 10 + 1);
    JsonTreeBuilder builder(*this);
    tooDeep_ = false;
    if (!nlohmann::json::sax_parse(text, &builder)) {
        error = builder.error_;
        byte = builder.tooDeep_ ? tooDeepAt(text) : builder.byte_;
        tooDeep_ = builder.tooDeep_;
        // The containers collected so far still hold positions instead of pointers, so none of
        // them may be used.
        values_.clear();
        return false;
    }
    builder.finish();
    return true;
}

// Builds {"key": "value"} without any JSON text, so neither string needs escaping. The calls
// follow the order in which the parser would send its events.
void JsonTree::makeObject(std::string_view key, std::string_view value) {
    JsonTreeBuilder builder(*this);
    strings_.clear();
    // Exactly what the two store() calls need.
    strings_.reserve(key.size() + value.size());
    values_.clear();
    // Copies, because the events take a modifiable std::string.
    std::string k(key);
    std::string v(value);
    builder.start_object(1);
    builder.key(k);
    builder.string(v);
    builder.end_object();
    builder.finish();
}

}  // namespace platform::scene
