// Field values of every kind, read from a parsed file into the field they belong to. References
// and bindings are only checked for form here; they resolve once every object exists.
#include <cfloat>
#include <cmath>

#include "platform/core/asset.h"
#include "platform/core/behaviour.h"
#include "platform/core/event.h"
#include "platform/scene/scene_loader_impl.h"

namespace platform::scene {

using loader::found;
using loader::isReference;

// The length must match exactly, so a list that is too short or too long is refused before an
// element is read. The first bad element ends the read with out partly filled, which is why
// callers pass a local array and copy it into the field only on success. The position at.item(i)
// makes the error point at the element rather than at the whole list.
bool SceneLoader::Impl::readFloats(const JsonValue& v, size_t n, float* out, const Where& at, const Ctx& c,
                                   const char* what) {
    if (!v.isArray() || v.size() != n) {
        return expected(c, at, what, v);
    }
    for (size_t i = 0; i < n; ++i) {
        if (!readFloat(v[i], out[i], at.item(i), c)) {
            return false;
        }
    }
    return true;
}

bool SceneLoader::Impl::readFloat(const JsonValue& v, float& out, const Where& at, const Ctx& c) {
    if (!v.isNumber()) {
        return expected(c, at, "a number", v);
    }
    double d = v.number();
    // The range is checked on the double because converting a value outside the float range is
    // undefined behaviour. 1e39 is finite as a double but larger than FLT_MAX, about 3.4e38, so it
    // is refused and out keeps its old value.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX)) {
        return expected(c, at, "a number within the float range", v);
    }
    out = static_cast<float>(d);
    return true;
}

// The unsigned case comes first because isInteger is true for both integer types, and each type
// has its own getter. A value that does not fit falls through to the shared error at the end:
// 3000000000 exceeds 2147483647 and is refused rather than wrapped. A number written as 2.0 is a
// Float and ends there too.
bool SceneLoader::Impl::readInt(const JsonValue& v, int32_t& out, const Where& at, const Ctx& c) {
    if (v.isUnsigned()) {
        uint64_t u = v.unsignedInteger();
        if (u <= static_cast<uint64_t>(INT32_MAX)) {
            out = static_cast<int32_t>(u);
            return true;
        }
    } else if (v.isInteger()) {
        int64_t i = v.integer();
        if (i >= INT32_MIN && i <= INT32_MAX) {
            out = static_cast<int32_t>(i);
            return true;
        }
    }
    return expected(c, at, "a 32-bit integer", v);
}

namespace {

// Expects a character already known to be a hex digit, since whatever the first two tests leave
// over is taken as 'A' to 'F'. readColor checks the whole string before it calls this.
int hexDigit(char ch) {
    if (ch >= '0' && ch <= '9') {
        return ch - '0';
    }
    if (ch >= 'a' && ch <= 'f') {
        return ch - 'a' + 10;
    }
    return ch - 'A' + 10;
}

}  // namespace

bool SceneLoader::Impl::readColor(const JsonValue& v, Color& out, const Where& at, const Ctx& c) {
    if (v.isString()) {
        std::string_view s = v.string();
        // The length counts the '#', and the search starts at 1 to skip it. Both tests must pass
        // before the loop below may index pairs of digits.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
            s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string_view::npos) {
            // Alpha starts at 1 and stays there in the short form. "#ff8000" has 7 characters, so
            // the last i is 2 and the parts are 255/255 = 1, 128/255 = about 0.502, and 0. With 9
            // characters i reaches 3 and fills alpha.
            float parts[4] = {1, 1, 1, 1};
            for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
                int byte = hexDigit(s[1 + i * 2]) * 16 + hexDigit(s[2 + i * 2]);
                parts[i] = static_cast<float>(byte) / 255.0f;
            }
            out = Color{parts[0], parts[1], parts[2], parts[3]};
            return true;
        }
        return expected(c, at, "a colour [r, g, b, a] or \"#rrggbb\" / \"#rrggbbaa\"", v);
    }
    // Three numbers make an opaque colour. Anything else, a list of the wrong length included,
    // goes to the four-number read below, whose message names the accepted forms. The numbers are
    // taken as written, without clamping to 0..1.
    if (v.isArray() && v.size() == 3) {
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

// Queues a reference instead of looking it up, because its target may stand later in the file. The
// address of the field is kept, so the field must not move before the queue is resolved. Scope,
// file and pointer are recorded now, while the place in the file is still known. The caller must
// have checked that v is a reference string.
void SceneLoader::Impl::defer(Pending::What what, void* field, const TypeDesc* desc, const JsonValue& v,
                              const Where& at, const Ctx& c) {
    Pending p;
    p.what = what;
    p.field = field;
    p.desc = desc;
    p.ref = v.string();
    p.scope = c.scope;
    p.file = c.file;
    p.pointer = at.pointer();
    pending.push_back(std::move(p));
}

bool SceneLoader::Impl::readAsset(const TypeDesc& d, void* p, const JsonValue& v, const Where& at,
                                  const Ctx& c) {
    if (v.isNull()) {
        d.setAsset(p, nullptr);
        return true;
    }
    if (!v.isString()) {
        return expected(c, at, "the path of a " + d.assetKind + " under assets/ or null", v);
    }
    std::string path(v.string());
    // With position 0, rfind matches only at the start, so this tests for the prefix "generated:".
    // Names with it skip the folder check; other paths must resolve inside the folder first, so
    // one that leads out is reported as BadPath before the library is asked. The resolved path
    // serves only as that check: the library gets the path as written.
    if (path.rfind("generated:", 0) != 0) {
        std::filesystem::path full;
        std::string why;
        if (!folder.resolve(path, full, why)) {
            return fail(ErrorKind::BadPath, c, at, why);
        }
    }
    std::string why;
    std::shared_ptr<Asset> asset = folder.library().load(d.assetKind, path, why);
    if (!asset) {
        return fail(ErrorKind::MissingAsset, c, at,
                    "the " + d.assetKind + " \"" + path + "\" cannot be loaded: " + why);
    }
    // An asset that loaded can still be refused by the field. That is reported as BadValue, to
    // tell it from one that could not be loaded at all.
    if (!d.setAsset(p, asset)) {
        return fail(ErrorKind::BadValue, c, at, "\"" + path + "\" is not a " + d.assetKind);
    }
    return true;
}

// Walks the members of the file's object rather than the declared fields, so a field the file does
// not mention keeps the value it has. A bad member does not end the loop by itself, only stop
// does, which lets one pass report several errors.
bool SceneLoader::Impl::readRecord(const std::vector<FieldInfo>& fields, const std::string& typeName,
                                   void* owner, const JsonValue& v, const Where& at, const Ctx& c) {
    if (!v.isObject()) {
        return expected(c, at, "an object of the fields of " + typeName, v);
    }
    bool ok = true;
    for (const JsonValue* it = v.begin(); it != v.end() && !stop; ++it) {
        Where fw = at.child(it->key());
        const FieldInfo* f = nullptr;
        for (const FieldInfo& candidate : fields) {
            if (candidate.name == it->key()) {
                f = &candidate;
                break;
            }
        }
        if (!f) {
            ok = fail(ErrorKind::UnknownField, c, fw,
                      typeName + " has no field \"" + std::string(it->key()) + "\"");
            continue;
        }
        // The read stands left of && so that it runs even after an earlier member failed.
        ok = readValue(*f->type, f->access(owner), *it, fw, c) && ok;
    }
    return ok;
}

bool SceneLoader::Impl::readEvent(Event& e, const JsonValue& v, const Where& at, const Ctx& c) {
    if (!v.isArray()) {
        return expected(c, at, "a list of bindings [{\"target\": \"@id\", \"call\": \"Operation\"}]", v);
    }
    // The file's list replaces the bindings the event had, so an empty list leaves it with none.
    e.bindings.clear();
    e.bindings.reserve(v.size());
    bool ok = true;
    for (size_t i = 0; i < v.size() && !stop; ++i) {
        const JsonValue& b = v[i];
        Where bw = at.item(i);
        if (!b.isObject()) {
            ok = expected(c, bw, "a binding {\"target\": \"@id\", \"call\": \"Operation\"}", b);
            continue;
        }
        const JsonValue* target = b.find("target");
        const JsonValue* call = b.find("call");
        // The checks below all run before the binding is dropped, so one with an unknown key and
        // no target reports both. A missing member is reported at the binding, since there is no
        // member to point at; a malformed one is reported at the member.
        bool good = true;
        for (const JsonValue& m : b) {
            if (m.key() != "target" && m.key() != "call" && m.key() != "arg") {
                good = fail(ErrorKind::BadValue, c, bw.child(m.key()),
                            "unknown key \"" + std::string(m.key()) +
                                "\"; a binding has \"target\", \"call\" and \"arg\"");
            }
        }
        if (!target || !isReference(*target)) {
            good = target ? expected(c, bw.child("target"), "a reference \"@id\" or \"@id:Type\"", *target)
                          : fail(ErrorKind::BadValue, c, bw, "expected a \"target\" reference");
        }
        if (!call || !call->isString() || call->string().empty()) {
            good = call ? expected(c, bw.child("call"), "the name of an operation", *call)
                        : fail(ErrorKind::BadValue, c, bw, "expected the \"call\" of an operation");
        }
        if (!good) {
            ok = false;
            continue;
        }
        Binding bound;
        bound.method = std::string(call->string());
        e.bindings.push_back(std::move(bound));
        // The entry names its binding by event and index. Bad bindings are not stored, so the
        // index can differ from i: if item 0 is bad and item 1 is good, the binding has index 0
        // while the pointer still names item 1. A missing "arg" is no error and gives null.
        Pending p;
        p.what = Pending::What::Binding;
        p.field = &e;
        p.binding = e.bindings.size() - 1;
        p.ref = target->string();
        p.arg = b.find("arg");
        p.scope = c.scope;
        p.file = c.file;
        p.pointer = bw.pointer();
        pending.push_back(std::move(p));
    }
    return ok;
}

// The casts below are unchecked, so p must point at a field of the very type that d describes.
// Records and lists come back here for their parts, so nesting in the file becomes recursion.
bool SceneLoader::Impl::readValue(const TypeDesc& d, void* p, const JsonValue& v, const Where& at,
                                  const Ctx& c) {
    switch (d.kind) {
        case Kind::Bool:
            if (!v.isBool()) {
                return expected(c, at, "true or false", v);
            }
            *static_cast<bool*>(p) = v.boolean();
            return true;
        case Kind::Int:
            return readInt(v, *static_cast<int32_t*>(p), at, c);
        case Kind::Float:
            return readFloat(v, *static_cast<float*>(p), at, c);
        case Kind::String:
            if (!v.isString()) {
                return expected(c, at, "a string", v);
            }
            static_cast<std::string*>(p)->assign(v.string());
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
            // Null needs no lookup and clears the field at once; a reference leaves the field as
            // it is until the queue is resolved.
            if (v.isNull()) {
                static_cast<Ref<Object>*>(p)->reset();
                return true;
            }
            if (!isReference(v)) {
                return expected(c, at, "a reference \"@id\" or null", v);
            }
            defer(Pending::What::Object, p, &d, v, at, c);
            return true;
        case Kind::ComponentRef:
            if (v.isNull()) {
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
                if (v.isNull()) {
                    d.resetShared(p);
                    return true;
                }
                // Checked before makeShared, so that a malformed value does not leave a new, empty
                // record in the field. A record that exists already is reused, and members the
                // file omits keep their values.
                if (!v.isObject()) {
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
            if (!v.isArray()) {
                return expected(c, at, "a list [...]", v);
            }
            if (d.fixedSize && v.size() != d.size(p)) {
                return expected(c, at, "an array of exactly " + std::to_string(d.size(p)) + " values", v);
            }
            // The list gets its final length before the first element is read. Elements may queue
            // their own addresses through defer, and resizing later could move them.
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

bool SceneLoader::Impl::readEnum(const TypeDesc& d, void* p, const JsonValue& v, const Where& at,
                                 const Ctx& c) {
    if (v.isString()) {
        for (const auto& [name, value] : d.enumValues) {
            if (name == v.string()) {
                d.enumSet(p, value);
                return true;
            }
        }
    } else if (v.isInteger()) {
        // A plain cast would turn 18446744073709551615 into -1, which could match an enumerator of
        // that value. Capping at INT64_MAX keeps large numbers positive.
        int64_t raw = v.isUnsigned()
                          ? static_cast<int64_t>(std::min<uint64_t>(v.unsignedInteger(), INT64_MAX))
                          : v.integer();
        for (const auto& [name, value] : d.enumValues) {
            if (value == raw) {
                d.enumSet(p, value);
                return true;
            }
        }
    } else {
        return expected(c, at, "a name or value of " + d.name, v);
    }
    // Reached by a string or integer that matched nothing; names are compared exactly, case
    // included. The message lists the choices in the form "Red (0), Blue (1)".
    std::string names;
    for (const auto& [name, value] : d.enumValues) {
        names += (names.empty() ? "" : ", ") + name + " (" + std::to_string(value) + ")";
    }
    return fail(ErrorKind::UnknownEnumValue, c, at,
                "expected one of " + d.name + ": " + names + ", found " + found(v));
}

}  // namespace platform::scene
