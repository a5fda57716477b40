// References and bindings, resolved once every object of the load exists: ids are looked up in
// the file instance that wrote them first, then in the files that include it.
#include <cfloat>
#include <cmath>

#include "platform/core/behaviour.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/scene/scene_loader_impl.h"

namespace platform::scene {

// Splits "@car/door:Hinge" into the path "car/door" and the type "Hinge", then walks the path
// through the scopes. `ref` must begin with '@', which is dropped unread. `type` is a view into
// `ref`; checking that such a type exists is left to the caller.
Object* SceneLoader::Impl::resolve(std::string_view ref, Scope* scope, const std::string& file,
                                   const std::string& pointer, std::string_view& type) {
    std::string_view s = ref.substr(1);
    size_t colon = s.rfind(':');
    type = colon == std::string_view::npos ? std::string_view() : s.substr(colon + 1);
    s = s.substr(0, colon);
    // "@instance/inner": each part but the last names a prefab instance within the one before.
    bool bad = colon != std::string_view::npos && type.empty();
    // Refuses empty parts. In "a//b" the second slash stands right at `start`; in "a/" and in an
    // empty path `start` has reached the end.
    for (size_t start = 0; !bad;) {
        size_t slash = s.find('/', start);
        bad = slash == start || start == s.size();
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    if (bad) {
        fail(ErrorKind::BadValue, file, pointer,
             "expected a reference \"@id\" or \"@id:Type\", found \"" + std::string(ref) + "\"");
        return nullptr;
    }
    Object* target = nullptr;
    Scope* within = nullptr;  // null for the first part, which also searches the including files
    for (size_t start = 0;;) {
        size_t slash = s.find('/', start);
        bool last = slash == std::string_view::npos;
        std::string_view part = s.substr(start, last ? std::string_view::npos : slash - start);
        Scope* next = nullptr;
        // Only the first part climbs through `outer`, and the nearest scope wins: a prefab's own
        // "lamp" hides one with the same id in the including file. Once `within` is set the loop
        // runs once, so in "@car/door" the "door" is looked for in the instance "car" alone.
        for (Scope* sc = within ? within : scope; sc; sc = within ? nullptr : sc->outer) {
            if (last) {
                if (auto it = sc->ids.find(part); it != sc->ids.end()) {
                    target = it->second;
                    break;
                }
            } else if (auto it = sc->instances.find(part); it != sc->instances.end()) {
                next = it->second;
                break;
            }
        }
        // An instance name that is not found ends the walk with no target, and so gives the same
        // error as an unknown id.
        if (last || !next) {
            break;
        }
        within = next;
        start = slash + 1;
    }
    // With ignoreUnknownRefs a null result is silent here, so callers just return on null and add
    // no message.
    if (!target && !ignoreUnknownRefs) {
        fail(ErrorKind::UnknownReference, file, pointer, "no object has the id \"" + std::string(s) + "\"");
    }
    return target;
}

const TypeInfo* SceneLoader::Impl::namedType(std::string_view type, const std::string& file,
                                             const std::string& pointer) {
    const TypeInfo* t = types().find(type);
    if (!t) {
        fail(ErrorKind::UnknownType, file, pointer,
             "expected a component type, \"" + std::string(type) + "\" is unknown");
    }
    return t;
}

Behaviour* SceneLoader::Impl::componentOn(Object& o, const TypeInfo& t, const std::string& file,
                                          const std::string& pointer) {
    Behaviour* b = o.getComponent(t);
    if (!b) {
        fail(ErrorKind::MissingComponent, file, pointer, "\"" + o.name() + "\" has no component " + t.name);
    }
    return b;
}

bool SceneLoader::Impl::argument(const JsonValue& v, const MethodInfo& m, const std::string& typeName,
                                 Scope* scope, const std::string& file, const std::string& pointer,
                                 Value& out) {
    Value in;
    if (v.isBool()) {
        in = v.boolean();
    } else if (v.isInteger()) {
        int32_t i = 0;
        Ctx c{&file, scope};
        // readInt() is given an empty Where, so its error is found again at index `before` and
        // gets the real pointer. This relies on readInt() adding an error whenever it returns
        // false.
        size_t before = errors.size();
        if (!readInt(v, i, Where{}, c)) {
            errors[before].pointer = pointer;
            return false;
        }
        in = i;
    } else if (v.isFloat()) {
        double d = v.number();
        // Checked before the cast, as converting a double beyond the float range is undefined;
        // 1e39, for example, is refused here.
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX)) {
            return fail(ErrorKind::BadValue, file, pointer,
                        "expected a number within the float range, found " + loader::found(v));
        }
        in = static_cast<float>(d);
    } else if (loader::isReference(v) && (m.arg == ArgKind::Object || m.arg == ArgKind::Component)) {
        // A string such as "@door" is looked up only for a method that takes an object or a
        // component; for a string argument it stays plain text.
        std::string_view type;
        Object* o = resolve(v.string(), scope, file, pointer, type);
        if (!o) {
            // With ignoreUnknownRefs an unknown id is accepted, and `out` stays as the caller made
            // it.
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
    } else if (v.isString()) {
        in = std::string(v.string());
    } else if (!v.isNull()) {
        return fail(ErrorKind::BadValue, file, pointer,
                    "expected an argument (true, a number, a string or \"@id\"), found " + loader::found(v));
    }
    if (m.arg == ArgKind::None) {
        return fail(ErrorKind::BadValue, file, pointer, typeName + "." + m.name + " takes no argument");
    }
    if (!convertArg(in, m.arg, m.argType ? m.argType() : nullptr, out)) {
        // Indexed by m.arg, so the order must match that of ArgKind.
        static const char* kinds[] = {"none",
                                      "true or false",
                                      "an integer",
                                      "a number",
                                      "a string",
                                      "an object reference \"@id\"",
                                      "a component reference \"@id:Type\""};
        return fail(ErrorKind::BadValue, file, pointer,
                    "expected " + std::string(kinds[static_cast<int>(m.arg)]) + " as the argument of " +
                        typeName + "." + m.name + ", found " + loader::found(v));
    }
    return true;
}

void SceneLoader::Impl::resolveBinding(const Pending& p) {
    std::string_view type;
    std::string targetPointer = p.pointer + "/target";
    Object* o = resolve(p.ref, p.scope, *p.file, targetPointer, type);
    if (!o) {
        return;
    }
    // The Event and the index of its binding were noted earlier, so neither may move before
    // finish() runs.
    Binding& b = static_cast<Event*>(p.field)->bindings[p.binding];
    b.target = o;
    b.component = std::string(type);
    const MethodInfo* m = nullptr;
    std::string typeName;
    if (!type.empty()) {
        const TypeInfo* t = namedType(type, *p.file, targetPointer);
        if (!t || !componentOn(*o, *t, *p.file, targetPointer)) {
            return;
        }
        m = t->method(b.method);
        typeName = t->name;
        if (!m) {
            fail(ErrorKind::UnknownOperation, *p.file, p.pointer + "/call",
                 std::string(type) + " has no operation \"" + b.method + "\"");
            return;
        }
    } else {
        // Without a type, the first component in the object's order that has the method decides
        // which argument is expected; b.component stays empty.
        for (auto& c : o->components()) {
            if (c->type() && (m = c->type()->method(b.method))) {
                typeName = c->type()->name;
                break;
            }
        }
        if (!m) {
            fail(ErrorKind::UnknownOperation, *p.file, p.pointer + "/call",
                 "\"" + o->name() + "\" has no component with the operation \"" + b.method + "\"");
            return;
        }
    }
    // The argument comes last because its check needs the method found above. If it fails, the
    // target is already set and b.arg is left alone.
    if (p.arg) {
        Value arg;
        if (argument(*p.arg, *m, typeName, p.scope, *p.file, p.pointer + "/arg", arg)) {
            b.arg = arg;
        }
    }
}

void SceneLoader::Impl::resolveReference(const Pending& p) {
    std::string_view type;
    Object* o = resolve(p.ref, p.scope, *p.file, p.pointer, type);
    if (!o) {
        return;
    }
    // A reference for an object field may still name a type: "@lamp:Light" stores the object, but
    // only if it has a Light.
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
        // Without a type in the reference the field's own declared type is used, so "@lamp" is
        // enough for a field that takes a Light.
        t = p.desc->target ? p.desc->target() : nullptr;
        if (!t) {
            fail(ErrorKind::BadValue, *p.file, p.pointer,
                 "expected \"@id:Type\": this field does not say which component it takes");
        }
    }
    Behaviour* b = t ? componentOn(*o, *t, *p.file, p.pointer) : nullptr;
    // A named type may exist on the object and still not fit the field; setComponent() then
    // returns false, and the message gives both types.
    if (b && !p.desc->setComponent(p.field, b)) {
        const TypeInfo* want = p.desc->target ? p.desc->target() : nullptr;
        fail(ErrorKind::BadValue, *p.file, p.pointer,
             "expected a component of type " + (want ? want->name : std::string("this field")) + ", " +
                 t->name + " is not one");
    }
}

// Must run after building, since a reference may name an object that is read later. The result
// covers the whole load: errors gathered while building fail it too.
bool SceneLoader::Impl::finish() {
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
    // applyOverrides() marks the entries it reaches; one still unmarked was met by no component,
    // as when its child path is misspelt.
    for (const auto& o : overrides) {
        if (stop) {
            break;
        }
        if (!o->used) {
            fail(ErrorKind::UnknownField, o->file, o->pointer,
                 "this override matches no component of the prefab instance (child path, then type, then "
                 "field)");
        }
    }
    return errors.empty();
}

}  // namespace platform::scene
