#include "platform/scene/scene_loader.h"

#include <cfloat>
#include <cmath>
#include <deque>
#include <map>
#include <set>

#include "platform/core/asset.h"
#include "platform/core/behaviour.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace platform::scene {
namespace {

using json = nlohmann::json;

// Deeper than any level needs; it keeps a hostile file from exhausting the stack.
constexpr int kMaxDepth = 64;

// A place in a file as a chain of keys, turned into a JSON pointer only when a message or a
// pending reference needs it.
struct Where {
    const Where* up = nullptr;
    std::string_view key;
    size_t index = 0;
    bool isIndex = false;

    Where child(std::string_view k) const { return Where{this, k, 0, false}; }
    Where item(size_t i) const { return Where{this, {}, i, true}; }

    std::string pointer() const {
        if (!up) {
            return {};
        }
        std::string out = up->pointer() + "/";
        if (isIndex) {
            return out + std::to_string(index);
        }
        for (char c : key) {
            if (c == '~') {
                out += "~0";
            } else if (c == '/') {
                out += "~1";
            } else {
                out += c;
            }
        }
        return out;
    }
};

std::string found(const json& v) {
    switch (v.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return v.get<bool>() ? "true" : "false";
        case json::value_t::string: {
            const std::string& s = v.get_ref<const std::string&>();
            return s.size() <= 40 ? "\"" + s + "\"" : "a string";
        }
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
            return v.dump();
        case json::value_t::array:
            return v.empty() ? "an empty list" : "a list of " + std::to_string(v.size());
        case json::value_t::object:
            return "an object";
        default:
            return "a value";
    }
}

const json* member(const json& obj, std::string_view key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// Ids of one file instance: the scene, or one instance of a prefab. Lookups fall back to the
// including file.
struct Scope {
    Scope* outer = nullptr;
    std::map<std::string, Object*, std::less<>> ids;
    std::map<std::string, Scope*, std::less<>> instances;
};

struct Ctx {
    const std::string* file = nullptr;
    Scope* scope = nullptr;
};

struct Source {
    std::string file;
    std::filesystem::path full;
    json doc;
    bool ok = false;
    SceneError error;
};

// A field value set at the place of use of a prefab.
struct Override {
    const json* value = nullptr;
    std::string file;
    std::string pointer;
    Scope* scope = nullptr;
    bool used = false;
};

using FieldOverrides = std::map<std::string, std::shared_ptr<Override>, std::less<>>;

// The overrides that reach one prefab instance: child path from its root, then component type,
// then field. The including files' overrides come first and win.
struct OverrideTable {
    std::map<std::string, std::map<std::string, FieldOverrides, std::less<>>, std::less<>> byPath;
    std::set<std::pair<const Object*, std::string>> consumed;
};

// A reference or binding, resolved once every object exists.
struct Pending {
    enum class What { Object, Component, Binding } what = What::Object;
    void* field = nullptr;
    const TypeDesc* desc = nullptr;
    size_t binding = 0;
    std::string ref;
    const json* arg = nullptr;
    Scope* scope = nullptr;
    const std::string* file = nullptr;
    std::string pointer;
};

int lineOf(std::string_view text, size_t byte, int& column) {
    int line = 1;
    size_t lineStart = 0;
    size_t end = std::min(byte, text.size());
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    column = static_cast<int>(end - lineStart) + 1;
    if (column < 1) {
        column = 1;
    }
    return line;
}

std::string parseMessage(const std::string& what) {
    // "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error while ..."
    size_t at = what.find(": ");
    size_t head = what.find("parse error");
    if (head != std::string::npos && at != std::string::npos && at > head) {
        return what.substr(at + 2);
    }
    return what;
}

bool validId(const std::string& id) {
    return !id.empty() && id.find_first_of("/:@") == std::string::npos;
}

}  // namespace

struct SceneLoader::Impl {
    World* world;
    AssetsFolder folder;
    bool collectAll = false;
    bool ignoreUnknownRefs = false;
    bool stop = false;
    std::vector<SceneError> errors;
    json settings = json::object();
    std::deque<Scope> scopes;
    std::vector<std::unique_ptr<Source>> sources;
    std::map<std::string, Source*> prefabs;  // by canonical path
    std::vector<std::string> prefabStack;     // canonical paths of the prefabs being built
    std::vector<Pending> pending;
    std::vector<std::shared_ptr<Override>> overrides;

    Impl(World* w, AssetsFolder f) : world(w), folder(std::move(f)) {}

    bool fail(ErrorKind kind, const std::string& file, std::string pointer, std::string message) {
        SceneError e;
        e.kind = kind;
        e.file = file;
        e.pointer = std::move(pointer);
        e.message = std::move(message);
        errors.push_back(std::move(e));
        if (!collectAll) {
            stop = true;
        }
        return false;
    }
    bool fail(ErrorKind kind, const Ctx& c, const Where& at, std::string message) {
        return fail(kind, *c.file, at.pointer(), std::move(message));
    }
    bool expected(const Ctx& c, const Where& at, const std::string& what, const json& v) {
        return fail(ErrorKind::BadValue, c, at, "expected " + what + ", found " + found(v));
    }

    Scope* newScope(Scope* outer) {
        scopes.emplace_back();
        scopes.back().outer = outer;
        return &scopes.back();
    }

    // ---- Files ----

    Source* parse(std::string_view text, const std::string& file) {
        auto src = std::make_unique<Source>();
        src->file = file;
        try {
            src->doc = json::parse(text);
            src->ok = true;
        } catch (const json::parse_error& e) {
            src->error.kind = ErrorKind::Syntax;
            src->error.file = file;
            src->error.line = lineOf(text, e.byte > 0 ? e.byte - 1 : 0, src->error.column);
            src->error.message = "syntax error: " + parseMessage(e.what());
        }
        sources.push_back(std::move(src));
        return sources.back().get();
    }

    Source* readSource(const std::string& file, const std::filesystem::path& full) {
        std::string text;
        if (!readTextFile(full, text)) {
            auto src = std::make_unique<Source>();
            src->file = file;
            src->full = full;
            src->error.kind = ErrorKind::Io;
            src->error.file = file;
            src->error.message = "the file cannot be read";
            sources.push_back(std::move(src));
            return sources.back().get();
        }
        Source* src = parse(text, file);
        src->full = full;
        return src;
    }

    // A prefab file, read once per load. Reports nothing itself: the caller says where it was used.
    Source* prefab(const std::string& file, std::string& why, std::string& key) {
        std::filesystem::path full;
        if (!folder.resolve(file, full, why)) {
            return nullptr;
        }
        key = full.string();
        if (auto it = prefabs.find(key); it != prefabs.end()) {
            return it->second;
        }
        Source* src = readSource(file, full);
        if (src->ok) {
            const json& d = src->doc;
            const json* flag = d.is_object() ? member(d, "prefab") : nullptr;
            const json* root = d.is_object() ? member(d, "root") : nullptr;
            if (!d.is_object() || !flag || *flag != true) {
                src->ok = false;
                src->error = SceneError{ErrorKind::BadValue, file, "", 0, 0,
                                        "expected a prefab file {\"prefab\": true, \"root\": {...}}"};
            } else if (!root || !root->is_object()) {
                src->ok = false;
                src->error = SceneError{ErrorKind::BadValue, file, "/root", 0, 0,
                                        "expected the prefab's root object"};
            } else {
                for (auto it = d.begin(); it != d.end(); ++it) {
                    if (it.key() != "prefab" && it.key() != "root") {
                        src->ok = false;
                        src->error = SceneError{ErrorKind::BadValue, file, Where{}.child(it.key()).pointer(), 0, 0,
                                                "unknown key \"" + it.key() + "\"; a prefab file has \"prefab\" and \"root\""};
                        break;
                    }
                }
            }
        }
        prefabs.emplace(key, src);
        return src;
    }

    void report(const SceneError& e) {
        errors.push_back(e);
        if (!collectAll) {
            stop = true;
        }
    }

    // ---- Values ----

    bool readFloats(const json& v, size_t n, float* out, const Where& at, const Ctx& c, const char* what) {
        if (!v.is_array() || v.size() != n) {
            return expected(c, at, what, v);
        }
        for (size_t i = 0; i < n; ++i) {
            if (!readFloat(v[i], out[i], at.item(i), c)) {
                return false;
            }
        }
        return true;
    }

    bool readFloat(const json& v, float& out, const Where& at, const Ctx& c) {
        if (!v.is_number()) {
            return expected(c, at, "a number", v);
        }
        double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX)) {
            return expected(c, at, "a number within the float range", v);
        }
        out = static_cast<float>(d);
        return true;
    }

    bool readInt(const json& v, int32_t& out, const Where& at, const Ctx& c) {
        if (v.is_number_unsigned()) {
            uint64_t u = v.get<uint64_t>();
            if (u <= static_cast<uint64_t>(INT32_MAX)) {
                out = static_cast<int32_t>(u);
                return true;
            }
        } else if (v.is_number_integer()) {
            int64_t i = v.get<int64_t>();
            if (i >= INT32_MIN && i <= INT32_MAX) {
                out = static_cast<int32_t>(i);
                return true;
            }
        }
        return expected(c, at, "a 32-bit integer", v);
    }

    bool readColor(const json& v, Color& out, const Where& at, const Ctx& c) {
        if (v.is_string()) {
            const std::string& s = v.get_ref<const std::string&>();
            if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
                float parts[4] = {1, 1, 1, 1};
                for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
                    parts[i] = static_cast<float>(std::stoi(s.substr(1 + i * 2, 2), nullptr, 16)) / 255.0f;
                }
                out = Color{parts[0], parts[1], parts[2], parts[3]};
                return true;
            }
            return expected(c, at, "a colour [r, g, b, a] or \"#rrggbb\" / \"#rrggbbaa\"", v);
        }
        if (v.is_array() && v.size() == 3) {
            float p[3];
            if (!readFloats(v, 3, p, at, c, "a colour")) {
                return false;
            }
            out = Color{p[0], p[1], p[2], 1};
            return true;
        }
        float p[4];
        if (!readFloats(v, 4, p, at, c, "a colour [r, g, b, a] or \"#rrggbb\" / \"#rrggbbaa\"")) {
            return false;
        }
        out = Color{p[0], p[1], p[2], p[3]};
        return true;
    }

    bool isReference(const json& v) {
        return v.is_string() && v.get_ref<const std::string&>().size() > 1 && v.get_ref<const std::string&>()[0] == '@';
    }

    void defer(Pending::What what, void* field, const TypeDesc* desc, const json& v, const Where& at, const Ctx& c) {
        Pending p;
        p.what = what;
        p.field = field;
        p.desc = desc;
        p.ref = v.get<std::string>();
        p.scope = c.scope;
        p.file = c.file;
        p.pointer = at.pointer();
        pending.push_back(std::move(p));
    }

    bool readAsset(const TypeDesc& d, void* p, const json& v, const Where& at, const Ctx& c) {
        if (v.is_null()) {
            d.setAsset(p, nullptr);
            return true;
        }
        if (!v.is_string()) {
            return expected(c, at, "the path of a " + d.assetKind + " under assets/ or null", v);
        }
        const std::string& path = v.get_ref<const std::string&>();
        if (path.rfind("generated:", 0) != 0) {
            std::filesystem::path full;
            std::string why;
            if (!folder.resolve(path, full, why)) {
                return fail(ErrorKind::BadPath, c, at, why);
            }
        }
        std::string why;
        std::shared_ptr<Asset> asset = loadAsset(d.assetKind, path, why);
        if (!asset) {
            return fail(ErrorKind::MissingAsset, c, at, "the " + d.assetKind + " \"" + path + "\" cannot be loaded: " + why);
        }
        if (!d.setAsset(p, asset)) {
            return fail(ErrorKind::BadValue, c, at, "\"" + path + "\" is not a " + d.assetKind);
        }
        return true;
    }

    bool readRecord(const std::vector<FieldInfo>& fields, const std::string& typeName, void* owner, const json& v,
                    const Where& at, const Ctx& c) {
        if (!v.is_object()) {
            return expected(c, at, "an object of the fields of " + typeName, v);
        }
        bool ok = true;
        for (auto it = v.begin(); it != v.end() && !stop; ++it) {
            Where fw = at.child(it.key());
            const FieldInfo* f = nullptr;
            for (const FieldInfo& candidate : fields) {
                if (candidate.name == it.key()) {
                    f = &candidate;
                    break;
                }
            }
            if (!f) {
                ok = fail(ErrorKind::UnknownField, c, fw, typeName + " has no field \"" + it.key() + "\"");
                continue;
            }
            ok = readValue(*f->type, f->access(owner), *it, fw, c) && ok;
        }
        return ok;
    }

    bool readEvent(Event& e, const json& v, const Where& at, const Ctx& c) {
        if (!v.is_array()) {
            return expected(c, at, "a list of bindings [{\"target\": \"@id\", \"call\": \"Operation\"}]", v);
        }
        e.bindings.clear();
        bool ok = true;
        for (size_t i = 0; i < v.size() && !stop; ++i) {
            const json& b = v[i];
            Where bw = at.item(i);
            if (!b.is_object()) {
                ok = expected(c, bw, "a binding {\"target\": \"@id\", \"call\": \"Operation\"}", b);
                continue;
            }
            const json* target = member(b, "target");
            const json* call = member(b, "call");
            bool good = true;
            for (auto it = b.begin(); it != b.end(); ++it) {
                if (it.key() != "target" && it.key() != "call" && it.key() != "arg") {
                    good = fail(ErrorKind::BadValue, c, bw.child(it.key()),
                                "unknown key \"" + it.key() + "\"; a binding has \"target\", \"call\" and \"arg\"");
                }
            }
            if (!target || !isReference(*target)) {
                good = target ? expected(c, bw.child("target"), "a reference \"@id\" or \"@id:Type\"", *target)
                              : fail(ErrorKind::BadValue, c, bw, "expected a \"target\" reference");
            }
            if (!call || !call->is_string() || call->get_ref<const std::string&>().empty()) {
                good = call ? expected(c, bw.child("call"), "the name of an operation", *call)
                            : fail(ErrorKind::BadValue, c, bw, "expected the \"call\" of an operation");
            }
            if (!good) {
                ok = false;
                continue;
            }
            Binding bound;
            bound.method = call->get<std::string>();
            e.bindings.push_back(std::move(bound));
            Pending p;
            p.what = Pending::What::Binding;
            p.field = &e;
            p.binding = e.bindings.size() - 1;
            p.ref = target->get<std::string>();
            p.arg = member(b, "arg");
            p.scope = c.scope;
            p.file = c.file;
            p.pointer = bw.pointer();
            pending.push_back(std::move(p));
        }
        return ok;
    }

    bool readValue(const TypeDesc& d, void* p, const json& v, const Where& at, const Ctx& c) {
        switch (d.kind) {
            case Kind::Bool:
                if (!v.is_boolean()) {
                    return expected(c, at, "true or false", v);
                }
                *static_cast<bool*>(p) = v.get<bool>();
                return true;
            case Kind::Int:
                return readInt(v, *static_cast<int32_t*>(p), at, c);
            case Kind::Float:
                return readFloat(v, *static_cast<float*>(p), at, c);
            case Kind::String:
                if (!v.is_string()) {
                    return expected(c, at, "a string", v);
                }
                *static_cast<std::string*>(p) = v.get<std::string>();
                return true;
            case Kind::Enum:
                return readEnum(d, p, v, at, c);
            case Kind::Vec2: {
                float f[2];
                if (!readFloats(v, 2, f, at, c, "[x, y]")) {
                    return false;
                }
                *static_cast<Vec2*>(p) = Vec2{f[0], f[1]};
                return true;
            }
            case Kind::Vec3: {
                float f[3];
                if (!readFloats(v, 3, f, at, c, "[x, y, z]")) {
                    return false;
                }
                *static_cast<Vec3*>(p) = Vec3{f[0], f[1], f[2]};
                return true;
            }
            case Kind::Color:
                return readColor(v, *static_cast<Color*>(p), at, c);
            case Kind::ObjectRef:
                if (v.is_null()) {
                    static_cast<Ref<Object>*>(p)->reset();
                    return true;
                }
                if (!isReference(v)) {
                    return expected(c, at, "a reference \"@id\" or null", v);
                }
                defer(Pending::What::Object, p, &d, v, at, c);
                return true;
            case Kind::ComponentRef:
                if (v.is_null()) {
                    d.setComponent(p, nullptr);
                    return true;
                }
                if (!isReference(v)) {
                    return expected(c, at, "a reference \"@id\", \"@id:Type\" or null", v);
                }
                defer(Pending::What::Component, p, &d, v, at, c);
                return true;
            case Kind::Asset:
                return readAsset(d, p, v, at, c);
            case Kind::Record: {
                void* owner = p;
                if (d.shared) {
                    if (v.is_null()) {
                        d.resetShared(p);
                        return true;
                    }
                    if (!v.is_object()) {
                        return expected(c, at, "an object of the fields of " + d.name + " or null", v);
                    }
                    owner = d.deref(p);
                    if (!owner) {
                        owner = d.makeShared(p);
                    }
                }
                return readRecord(d.fields, d.name, owner, v, at, c);
            }
            case Kind::List: {
                if (!v.is_array()) {
                    return expected(c, at, "a list [...]", v);
                }
                if (d.fixedSize && v.size() != d.size(p)) {
                    return expected(c, at, "an array of exactly " + std::to_string(d.size(p)) + " values", v);
                }
                d.resize(p, v.size());
                bool ok = true;
                for (size_t i = 0; i < v.size() && !stop; ++i) {
                    ok = readValue(*d.element, d.at(p, i), v[i], at.item(i), c) && ok;
                }
                return ok;
            }
            case Kind::Event:
                return readEvent(*static_cast<Event*>(p), v, at, c);
        }
        return false;
    }

    bool readEnum(const TypeDesc& d, void* p, const json& v, const Where& at, const Ctx& c) {
        if (v.is_string()) {
            for (const auto& [name, value] : d.enumValues) {
                if (name == v.get_ref<const std::string&>()) {
                    d.enumSet(p, value);
                    return true;
                }
            }
        } else if (v.is_number_integer()) {
            int64_t raw = v.is_number_unsigned() ? static_cast<int64_t>(std::min<uint64_t>(v.get<uint64_t>(), INT64_MAX))
                                                 : v.get<int64_t>();
            for (const auto& [name, value] : d.enumValues) {
                if (value == raw) {
                    d.enumSet(p, value);
                    return true;
                }
            }
        } else {
            return expected(c, at, "a name or value of " + d.name, v);
        }
        std::string names;
        for (const auto& [name, value] : d.enumValues) {
            names += (names.empty() ? "" : ", ") + name + " (" + std::to_string(value) + ")";
        }
        return fail(ErrorKind::UnknownEnumValue, c, at, "expected one of " + d.name + ": " + names + ", found " + found(v));
    }

    // ---- Objects ----

    bool registerId(const json& v, const Where& at, const Ctx& c, Object* o, Scope* instance) {
        if (!v.is_string() || !validId(v.get_ref<const std::string&>())) {
            return expected(c, at, "an id without '/', ':' or '@'", v);
        }
        const std::string& id = v.get_ref<const std::string&>();
        if (!c.scope->ids.emplace(id, o).second) {
            return fail(ErrorKind::DuplicateId, c, at, "the id \"" + id + "\" is already used in this file");
        }
        if (instance) {
            c.scope->instances.emplace(id, instance);
        }
        return true;
    }

    // The fields of a component: its keys beside "type", or the keys of its "fields" object, which
    // also reaches fields named "type" or "fields".
    bool readComponentFields(const json& cj, const Where& at, const Ctx& c, const TypeInfo& type, Behaviour& b,
                             const FieldOverrides* over, bool top) {
        void* self = type.cast(&b);
        bool ok = true;
        for (auto it = cj.begin(); it != cj.end() && !stop; ++it) {
            const std::string& key = it.key();
            Where fw = at.child(key);
            if (top && (key == "type" || key == "fields")) {
                continue;
            }
            const FieldInfo* f = type.field(key);
            if (key == "enabled" && !f) {
                if (!it->is_boolean()) {
                    ok = expected(c, fw, "true or false", *it);
                    continue;
                }
                b.setEnabled(it->get<bool>());
                continue;
            }
            if (!f) {
                ok = fail(ErrorKind::UnknownField, c, fw, type.name + " has no field \"" + key + "\"");
                continue;
            }
            if (over && over->count(key)) {
                continue;  // the place of use sets this field
            }
            ok = readValue(*f->type, f->access(self), *it, fw, c) && ok;
        }
        return ok;
    }

    bool readComponent(const json& cj, const Where& at, const Ctx& c, Object& o, OverrideTable* table,
                       const std::string& rel) {
        if (!cj.is_object()) {
            return expected(c, at, "a component {\"type\": \"Name\", ...fields}", cj);
        }
        const json* typeName = member(cj, "type");
        if (!typeName || !typeName->is_string()) {
            return typeName ? expected(c, at.child("type"), "the name of a component type", *typeName)
                            : fail(ErrorKind::BadValue, c, at, "expected the component's \"type\"");
        }
        const std::string& name = typeName->get_ref<const std::string&>();
        const TypeInfo* type = types().find(name);
        if (!type) {
            return fail(ErrorKind::UnknownType, c, at.child("type"), "expected a component type, \"" + name + "\" is unknown");
        }
        Behaviour* b = o.addComponent(*type);
        void* self = type->cast(b);

        FieldOverrides* over = nullptr;
        if (table && table->consumed.emplace(&o, name).second) {
            if (auto p = table->byPath.find(rel); p != table->byPath.end()) {
                if (auto t = p->second.find(name); t != p->second.end()) {
                    over = &t->second;
                }
            }
        }

        bool ok = true;
        ok = readComponentFields(cj, at, c, *type, *b, over, true) && ok;
        if (const json* nested = member(cj, "fields")) {
            if (nested->is_object()) {
                ok = readComponentFields(*nested, at.child("fields"), c, *type, *b, over, false) && ok;
            } else {
                ok = expected(c, at.child("fields"), "an object of fields", *nested);
            }
        }
        if (over) {
            for (auto& [field, entry] : *over) {
                if (stop) {
                    break;
                }
                entry->used = true;
                Ctx oc{&entry->file, entry->scope};
                // The value is read as a file of its own, then its pointer is put in front.
                Where root;
                const FieldInfo* f = type->field(field);
                if (!f) {
                    ok = fail(ErrorKind::UnknownField, entry->file, entry->pointer, name + " has no field \"" + field + "\"");
                    continue;
                }
                size_t errorsBefore = errors.size();
                size_t pendingBefore = pending.size();
                ok = readValue(*f->type, f->access(self), *entry->value, root, oc) && ok;
                for (size_t i = errorsBefore; i < errors.size(); ++i) {
                    errors[i].pointer = entry->pointer + errors[i].pointer;
                }
                for (size_t i = pendingBefore; i < pending.size(); ++i) {
                    pending[i].pointer = entry->pointer + pending[i].pointer;
                }
            }
        }
        return ok;
    }

    bool readTransform(const json& j, const Where& at, const Ctx& c, Object& o) {
        bool ok = true;
        float f[3];
        if (const json* v = member(j, "position")) {
            if (readFloats(*v, 3, f, at.child("position"), c, "a position [x, y, z]")) {
                o.setLocalPosition(Vec3{f[0], f[1], f[2]});
            } else {
                ok = false;
            }
        }
        if (const json* v = member(j, "rotation")) {
            if (readFloats(*v, 3, f, at.child("rotation"), c, "Euler angles [x, y, z] in degrees")) {
                o.setLocalEulerAngles(Vec3{f[0], f[1], f[2]});
            } else {
                ok = false;
            }
        }
        if (const json* v = member(j, "scale")) {
            if (readFloats(*v, 3, f, at.child("scale"), c, "a scale [x, y, z]")) {
                o.setLocalScale(Vec3{f[0], f[1], f[2]});
            } else {
                ok = false;
            }
        }
        if (const json* v = member(j, "tag")) {
            if (v->is_string()) {
                o.setTag(v->get<std::string>());
            } else {
                ok = expected(c, at.child("tag"), "a tag string", *v);
            }
        }
        if (const json* v = member(j, "active")) {
            if (v->is_boolean()) {
                o.setActive(v->get<bool>());
            } else {
                ok = expected(c, at.child("active"), "true or false", *v);
            }
        }
        return ok;
    }

    // The name an object of a file will have, for override paths; empty when it has none yet.
    std::string nameOf(const json& j) {
        if (!j.is_object()) {
            return {};
        }
        if (const json* n = member(j, "name"); n && n->is_string()) {
            return n->get<std::string>();
        }
        if (const json* p = member(j, "prefab"); p && p->is_string()) {
            std::string why;
            std::string key;
            Source* src = prefab(p->get<std::string>(), why, key);
            if (src && src->ok) {
                if (const json* n = member(src->doc["root"], "name"); n && n->is_string()) {
                    return n->get<std::string>();
                }
            }
        }
        return {};
    }

    bool readChildren(const json& j, const Where& at, const Ctx& c, Object& o, OverrideTable* table,
                      const std::string& rel, int depth) {
        const json* children = member(j, "children");
        if (!children) {
            return true;
        }
        Where cw = at.child("children");
        if (!children->is_array()) {
            return expected(c, cw, "a list of child objects", *children);
        }
        bool ok = true;
        for (size_t i = 0; i < children->size() && !stop; ++i) {
            const json& child = (*children)[i];
            std::string name = nameOf(child);
            std::string childRel = rel.empty() ? name : rel + "/" + name;
            ok = buildObject(child, cw.item(i), c, &o, table, childRel, depth + 1) != nullptr && ok;
        }
        return ok;
    }

    bool readComponents(const json& j, const Where& at, const Ctx& c, Object& o, OverrideTable* table,
                        const std::string& rel) {
        const json* comps = member(j, "components");
        if (!comps) {
            return true;
        }
        Where cw = at.child("components");
        if (!comps->is_array()) {
            return expected(c, cw, "a list of components", *comps);
        }
        bool ok = true;
        for (size_t i = 0; i < comps->size() && !stop; ++i) {
            ok = readComponent((*comps)[i], cw.item(i), c, o, table, rel) && ok;
        }
        return ok;
    }

    bool checkKeys(const json& j, const Where& at, const Ctx& c, bool instance) {
        static const std::set<std::string, std::less<>> common = {"id", "name", "tag", "active", "position",
                                                                  "rotation", "scale", "components", "children"};
        bool ok = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            if (common.count(k) || (instance && (k == "prefab" || k == "overrides"))) {
                continue;
            }
            std::string hint = k == "overrides" ? "; only a prefab instance has \"overrides\"" : "";
            ok = fail(ErrorKind::BadValue, c, at.child(k), "unknown key \"" + k + "\" of an object" + hint);
        }
        return ok;
    }

    void readOverrides(const json& v, const Where& at, const Ctx& c, OverrideTable& table) {
        if (!v.is_object()) {
            expected(c, at, "{\"child/path\": {\"Type\": {\"field\": value}}}", v);
            return;
        }
        for (auto p = v.begin(); p != v.end(); ++p) {
            Where pw = at.child(p.key());
            if (!p->is_object()) {
                expected(c, pw, "{\"Type\": {\"field\": value}}", *p);
                continue;
            }
            for (auto t = p->begin(); t != p->end(); ++t) {
                Where tw = pw.child(t.key());
                if (!t->is_object()) {
                    expected(c, tw, "{\"field\": value}", *t);
                    continue;
                }
                for (auto f = t->begin(); f != t->end(); ++f) {
                    auto entry = std::make_shared<Override>();
                    entry->value = &*f;
                    entry->file = *c.file;
                    entry->pointer = tw.child(f.key()).pointer();
                    entry->scope = c.scope;
                    if (table.byPath[p.key()][t.key()].emplace(f.key(), entry).second) {
                        overrides.push_back(entry);
                    }
                }
            }
        }
    }

    Object* buildInstance(const json& j, const Where& at, const Ctx& c, Object* parent, OverrideTable* table,
                          const std::string& rel, int depth) {
        const json& pv = j["prefab"];
        Where pw = at.child("prefab");
        if (!pv.is_string()) {
            expected(c, pw, "the path of a prefab under assets/", pv);
            return nullptr;
        }
        const std::string& file = pv.get_ref<const std::string&>();
        std::string why;
        std::string key;
        Source* src = prefab(file, why, key);
        if (!src) {
            fail(ErrorKind::BadPath, c, pw, why);
            return nullptr;
        }
        if (src->error.kind == ErrorKind::Io && !src->ok) {
            fail(ErrorKind::MissingPrefab, c, pw, "the prefab \"" + file + "\" does not exist");
            return nullptr;
        }
        if (!src->ok) {
            report(src->error);
            return nullptr;
        }
        for (size_t i = 0; i < prefabStack.size(); ++i) {
            if (prefabStack[i] == key) {
                std::string chain;
                for (size_t k = i; k < prefabStack.size(); ++k) {
                    chain += std::filesystem::path(prefabStack[k]).filename().string() + " -> ";
                }
                fail(ErrorKind::PrefabCycle, c, pw, "prefab cycle: " + chain + std::filesystem::path(key).filename().string());
                return nullptr;
            }
        }
        if (prefabStack.size() >= kMaxDepth / 2) {
            fail(ErrorKind::TooDeep, c, pw, "prefabs nested more than " + std::to_string(kMaxDepth / 2) + " deep");
            return nullptr;
        }

        Scope* inner = newScope(c.scope);
        OverrideTable innerTable;
        if (table) {
            for (auto& [path, byType] : table->byPath) {
                std::string rebased;
                if (rel.empty()) {
                    rebased = path;
                } else if (path == rel) {
                    rebased.clear();
                } else if (path.size() > rel.size() && path.compare(0, rel.size(), rel) == 0 && path[rel.size()] == '/') {
                    rebased = path.substr(rel.size() + 1);
                } else {
                    continue;
                }
                innerTable.byPath[rebased] = byType;
            }
        }
        if (const json* ov = member(j, "overrides")) {
            readOverrides(*ov, at.child("overrides"), c, innerTable);
        }

        prefabStack.push_back(key);
        Where fileRoot;
        Ctx pc{&src->file, inner};
        Object* o = buildObject(src->doc["root"], fileRoot.child("root"), pc, parent, &innerTable, "", depth + 1);
        prefabStack.pop_back();
        if (!o) {
            return nullptr;
        }
        bool ok = true;
        if (const json* n = member(j, "name")) {
            if (n->is_string()) {
                o->setName(n->get<std::string>());
            } else {
                ok = expected(c, at.child("name"), "a name string", *n);
            }
        }
        ok = readTransform(j, at, c, *o) && ok;
        ok = readComponents(j, at, c, *o, table, rel) && ok;
        ok = readChildren(j, at, c, *o, table, rel, depth) && ok;
        if (const json* id = member(j, "id")) {
            ok = registerId(*id, at.child("id"), c, o, inner) && ok;
        }
        return ok || collectAll ? o : nullptr;
    }

    Object* buildObject(const json& j, const Where& at, const Ctx& c, Object* parent, OverrideTable* table,
                        const std::string& rel, int depth) {
        if (stop) {
            return nullptr;
        }
        if (!j.is_object()) {
            expected(c, at, "an object {\"name\": ...}", j);
            return nullptr;
        }
        if (!world) {
            fail(ErrorKind::BadValue, c, at, "expected no objects in this file");
            return nullptr;
        }
        if (depth > kMaxDepth) {
            fail(ErrorKind::TooDeep, c, at, "objects nested more than " + std::to_string(kMaxDepth) + " deep");
            return nullptr;
        }
        bool instance = member(j, "prefab") != nullptr;
        bool ok = checkKeys(j, at, c, instance);
        if (!ok && !collectAll) {
            return nullptr;
        }
        if (instance) {
            return buildInstance(j, at, c, parent, table, rel, depth);
        }
        const json* name = member(j, "name");
        if (!name || !name->is_string()) {
            if (name) {
                expected(c, at.child("name"), "a name string", *name);
            } else {
                fail(ErrorKind::BadValue, c, at, "expected the object's \"name\"");
            }
            return nullptr;
        }
        Object* o = world->createObject(name->get<std::string>(), parent);
        if (const json* id = member(j, "id")) {
            ok = registerId(*id, at.child("id"), c, o, nullptr) && ok;
        }
        ok = readTransform(j, at, c, *o) && ok;
        ok = readComponents(j, at, c, *o, table, rel) && ok;
        ok = readChildren(j, at, c, *o, table, rel, depth) && ok;
        return ok || collectAll ? o : nullptr;
    }

    // ---- References ----

    Object* resolve(const std::string& ref, Scope* scope, const std::string& file, const std::string& pointer,
                    std::string& type) {
        std::string_view s = std::string_view(ref).substr(1);
        size_t colon = s.rfind(':');
        type = colon == std::string_view::npos ? std::string() : std::string(s.substr(colon + 1));
        s = s.substr(0, colon);
        std::vector<std::string_view> parts;
        for (size_t start = 0;;) {
            size_t slash = s.find('/', start);
            parts.push_back(s.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
            if (slash == std::string_view::npos) {
                break;
            }
            start = slash + 1;
        }
        for (std::string_view p : parts) {
            if (p.empty() || (colon != std::string_view::npos && type.empty())) {
                fail(ErrorKind::BadValue, file, pointer, "expected a reference \"@id\" or \"@id:Type\", found \"" + ref + "\"");
                return nullptr;
            }
        }
        Object* target = nullptr;
        Scope* within = nullptr;  // null for the first part, which also searches the including files
        for (size_t i = 0; i < parts.size(); ++i) {
            bool last = i + 1 == parts.size();
            Scope* next = nullptr;
            for (Scope* sc = within ? within : scope; sc; sc = within ? nullptr : sc->outer) {
                if (last) {
                    if (auto it = sc->ids.find(parts[i]); it != sc->ids.end()) {
                        target = it->second;
                        break;
                    }
                } else if (auto it = sc->instances.find(parts[i]); it != sc->instances.end()) {
                    next = it->second;
                    break;
                }
            }
            if (!last) {
                if (!next) {
                    break;
                }
                within = next;
            }
        }
        if (!target && !ignoreUnknownRefs) {
            fail(ErrorKind::UnknownReference, file, pointer, "no object has the id \"" + std::string(s) + "\"");
        }
        return target;
    }

    const TypeInfo* namedType(const std::string& type, const std::string& file, const std::string& pointer) {
        const TypeInfo* t = types().find(type);
        if (!t) {
            fail(ErrorKind::UnknownType, file, pointer, "expected a component type, \"" + type + "\" is unknown");
        }
        return t;
    }

    Behaviour* componentOn(Object& o, const TypeInfo& t, const std::string& file, const std::string& pointer) {
        Behaviour* b = o.getComponent(t);
        if (!b) {
            fail(ErrorKind::MissingComponent, file, pointer, "\"" + o.name() + "\" has no component " + t.name);
        }
        return b;
    }

    bool argument(const json& v, const MethodInfo& m, const std::string& typeName, Scope* scope,
                  const std::string& file, const std::string& pointer, Value& out) {
        Value in;
        if (v.is_boolean()) {
            in = v.get<bool>();
        } else if (v.is_number_integer()) {
            int32_t i = 0;
            Ctx c{&file, scope};
            size_t before = errors.size();
            if (!readInt(v, i, Where{}, c)) {
                errors[before].pointer = pointer;
                return false;
            }
            in = i;
        } else if (v.is_number_float()) {
            double d = v.get<double>();
            if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX)) {
                return fail(ErrorKind::BadValue, file, pointer, "expected a number within the float range, found " + found(v));
            }
            in = static_cast<float>(d);
        } else if (isReference(v) && (m.arg == ArgKind::Object || m.arg == ArgKind::Component)) {
            std::string type;
            Object* o = resolve(v.get<std::string>(), scope, file, pointer, type);
            if (!o) {
                return ignoreUnknownRefs && !stop;
            }
            if (!type.empty()) {
                const TypeInfo* t = namedType(type, file, pointer);
                Behaviour* b = t ? componentOn(*o, *t, file, pointer) : nullptr;
                if (!b) {
                    return false;
                }
                in = Ref<Behaviour>(b);
            } else {
                in = Ref<Object>(o);
            }
        } else if (v.is_string()) {
            in = v.get<std::string>();
        } else if (!v.is_null()) {
            return fail(ErrorKind::BadValue, file, pointer, "expected an argument (true, a number, a string or \"@id\"), found " + found(v));
        }
        if (m.arg == ArgKind::None) {
            return fail(ErrorKind::BadValue, file, pointer, typeName + "." + m.name + " takes no argument");
        }
        if (!convertArg(in, m.arg, m.argType ? m.argType() : nullptr, out)) {
            static const char* kinds[] = {"none", "true or false", "an integer", "a number", "a string", "an object reference \"@id\"", "a component reference \"@id:Type\""};
            return fail(ErrorKind::BadValue, file, pointer,
                        "expected " + std::string(kinds[static_cast<int>(m.arg)]) + " as the argument of " + typeName + "." + m.name + ", found " + found(v));
        }
        return true;
    }

    void resolveBinding(const Pending& p) {
        std::string type;
        std::string targetPointer = p.pointer + "/target";
        Object* o = resolve(p.ref, p.scope, *p.file, targetPointer, type);
        if (!o) {
            return;
        }
        Binding& b = static_cast<Event*>(p.field)->bindings[p.binding];
        b.target = o;
        b.component = type;
        const MethodInfo* m = nullptr;
        std::string typeName;
        std::string callPointer = p.pointer + "/call";
        if (!type.empty()) {
            const TypeInfo* t = namedType(type, *p.file, targetPointer);
            if (!t || !componentOn(*o, *t, *p.file, targetPointer)) {
                return;
            }
            m = t->method(b.method);
            typeName = t->name;
            if (!m) {
                fail(ErrorKind::UnknownOperation, *p.file, callPointer, type + " has no operation \"" + b.method + "\"");
                return;
            }
        } else {
            for (auto& c : o->components()) {
                if (c->type() && (m = c->type()->method(b.method))) {
                    typeName = c->type()->name;
                    break;
                }
            }
            if (!m) {
                fail(ErrorKind::UnknownOperation, *p.file, callPointer,
                     "\"" + o->name() + "\" has no component with the operation \"" + b.method + "\"");
                return;
            }
        }
        if (p.arg) {
            Value arg;
            if (argument(*p.arg, *m, typeName, p.scope, *p.file, p.pointer + "/arg", arg)) {
                b.arg = arg;
            }
        }
    }

    void resolveReference(const Pending& p) {
        std::string type;
        Object* o = resolve(p.ref, p.scope, *p.file, p.pointer, type);
        if (!o) {
            return;
        }
        if (p.what == Pending::What::Object) {
            if (!type.empty()) {
                const TypeInfo* t = namedType(type, *p.file, p.pointer);
                if (!t || !componentOn(*o, *t, *p.file, p.pointer)) {
                    return;
                }
            }
            *static_cast<Ref<Object>*>(p.field) = Ref<Object>(o);
            return;
        }
        const TypeInfo* t = nullptr;
        if (!type.empty()) {
            t = namedType(type, *p.file, p.pointer);
        } else {
            t = p.desc->target ? p.desc->target() : nullptr;
            if (!t) {
                fail(ErrorKind::BadValue, *p.file, p.pointer, "expected \"@id:Type\": this field does not say which component it takes");
            }
        }
        Behaviour* b = t ? componentOn(*o, *t, *p.file, p.pointer) : nullptr;
        if (b && !p.desc->setComponent(p.field, b)) {
            const TypeInfo* want = p.desc->target ? p.desc->target() : nullptr;
            fail(ErrorKind::BadValue, *p.file, p.pointer,
                 "expected a component of type " + (want ? want->name : std::string("this field")) + ", " + t->name + " is not one");
        }
    }

    bool finish() {
        for (const Pending& p : pending) {
            if (stop) {
                break;
            }
            if (p.what == Pending::What::Binding) {
                resolveBinding(p);
            } else {
                resolveReference(p);
            }
        }
        for (const auto& o : overrides) {
            if (stop) {
                break;
            }
            if (!o->used) {
                fail(ErrorKind::UnknownField, o->file, o->pointer,
                     "this override matches no component of the prefab instance (child path, then type, then field)");
            }
        }
        return errors.empty();
    }

    bool loadScene(Source* src, const std::string& sceneName, Object* parent) {
        if (!src->ok) {
            report(src->error);
            return false;
        }
        const json& d = src->doc;
        Where root;
        Scope* scope = newScope(nullptr);
        Ctx c{&src->file, scope};
        if (!d.is_object()) {
            return expected(c, root, "a scene {\"scene\": name, \"settings\": {...}, \"objects\": [...]}", d);
        }
        bool ok = true;
        for (auto it = d.begin(); it != d.end(); ++it) {
            if (it.key() != "scene" && it.key() != "settings" && it.key() != "objects") {
                ok = fail(ErrorKind::BadValue, c, root.child(it.key()),
                          "unknown key \"" + it.key() + "\"; a scene has \"scene\", \"settings\" and \"objects\"");
            }
        }
        if (const json* n = member(d, "scene")) {
            if (!n->is_string()) {
                ok = expected(c, root.child("scene"), "the scene's name", *n);
            } else if (!sceneName.empty() && *n != sceneName) {
                ok = expected(c, root.child("scene"), "\"" + sceneName + "\", the name of the file", *n);
            }
        }
        settings = json::object();
        if (const json* s = member(d, "settings")) {
            if (s->is_object()) {
                settings = *s;
            } else {
                ok = expected(c, root.child("settings"), "an object of scene settings", *s);
            }
        }
        if (const json* objects = member(d, "objects")) {
            Where ow = root.child("objects");
            if (!objects->is_array()) {
                ok = expected(c, ow, "a list of objects", *objects);
            } else {
                for (size_t i = 0; i < objects->size() && !stop; ++i) {
                    ok = buildObject((*objects)[i], ow.item(i), c, parent, nullptr, nameOf((*objects)[i]), 0) != nullptr && ok;
                }
            }
        }
        return ok && errors.empty();
    }
};

SceneLoader::SceneLoader(World& world, AssetsFolder folder) : impl_(std::make_unique<Impl>(&world, std::move(folder))) {}
SceneLoader::SceneLoader(AssetsFolder folder) : impl_(std::make_unique<Impl>(nullptr, std::move(folder))) {}
SceneLoader::~SceneLoader() = default;

void SceneLoader::setCollectAll(bool on) { impl_->collectAll = on; }
void SceneLoader::setIgnoreUnknownReferences(bool on) { impl_->ignoreUnknownRefs = on; }

bool SceneLoader::loadScene(const std::string& file, const std::string& sceneName, Object* parent) {
    std::filesystem::path full;
    std::string why;
    if (!impl_->folder.resolve(file, full, why)) {
        return impl_->fail(ErrorKind::BadPath, file, "", why);
    }
    try {
        return impl_->loadScene(impl_->readSource(file, full), sceneName, parent);
    } catch (const std::exception& e) {
        return impl_->fail(ErrorKind::Io, file, "", std::string("the file cannot be loaded: ") + e.what());
    }
}

bool SceneLoader::loadSceneText(std::string_view text, const std::string& file, const std::string& sceneName,
                                Object* parent) {
    try {
        return impl_->loadScene(impl_->parse(text, file), sceneName, parent);
    } catch (const std::exception& e) {
        return impl_->fail(ErrorKind::Io, file, "", std::string("the file cannot be loaded: ") + e.what());
    }
}

Object* SceneLoader::loadPrefab(const std::string& file, Object* parent) {
    try {
        std::string why;
        std::string key;
        Source* src = impl_->prefab(file, why, key);
        if (!src) {
            impl_->fail(ErrorKind::BadPath, file, "", why);
            return nullptr;
        }
        if (!src->ok) {
            if (src->error.kind == ErrorKind::Io) {
                impl_->fail(ErrorKind::MissingPrefab, file, "", "the prefab does not exist");
            } else {
                impl_->report(src->error);
            }
            return nullptr;
        }
        json use = {{"prefab", file}};
        Ctx c{&src->file, impl_->newScope(nullptr)};
        return impl_->buildObject(use, Where{}, c, parent, nullptr, "", 0);
    } catch (const std::exception& e) {
        impl_->fail(ErrorKind::Io, file, "", std::string("the prefab cannot be loaded: ") + e.what());
        return nullptr;
    }
}

bool SceneLoader::loadRecordText(std::string_view text, const std::string& file, const TypeDesc& desc, void* value) {
    try {
        Source* src = impl_->parse(text, file);
        if (!src->ok) {
            impl_->report(src->error);
            return false;
        }
        Ctx c{&src->file, impl_->newScope(nullptr)};
        return impl_->readValue(desc, value, src->doc, Where{}, c) && finish();
    } catch (const std::exception& e) {
        return impl_->fail(ErrorKind::Io, file, "", std::string("the file cannot be loaded: ") + e.what());
    }
}

bool SceneLoader::finish() {
    try {
        return impl_->finish();
    } catch (const std::exception& e) {
        impl_->fail(ErrorKind::Io, "", "", std::string("references cannot be resolved: ") + e.what());
        return false;
    }
}

const std::vector<SceneError>& SceneLoader::errors() const { return impl_->errors; }
const nlohmann::json& SceneLoader::settings() const { return impl_->settings; }

}  // namespace platform::scene
