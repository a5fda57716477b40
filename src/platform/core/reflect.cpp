/*
 * Stores the declared component types, finds them by name or C++ type, and converts loosely typed
 * call arguments. Registration hands each TypeInfo to the registry, which owns it, while a
 * process-wide index holds plain pointers to it for both lookups. A bound method's call runs
 * convertArg first and then unpacks the result as the exact kind it asked for.
 */
#include "platform/core/reflect.h"

#include <cmath>
#include <map>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace platform {

// The first match wins, so where a class and its base declare the same name, the order of
// declaration in reflect() decides. The pointer leads into `fields` and lasts only while that
// vector is unchanged.
const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
    for (const FieldInfo& f : fields) {
        if (f.name == fieldName) {
            return &f;
        }
    }
    return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view methodName) const {
    for (const MethodInfo& m : methods) {
        if (m.name == methodName) {
            return &m;
        }
    }
    return nullptr;
}

namespace {

// The pointers stay good as the registry grows, because its vector moves the unique_ptrs and not
// the TypeInfo objects. std::less<> lets byName be searched with a string_view without building a
// string.
struct Index {
    std::map<std::string, const TypeInfo*, std::less<>> byName;
    std::map<std::type_index, const TypeInfo*> byType;
};

Index& index() {
    static Index i;
    return i;
}

}  // namespace

const TypeInfo& TypeRegistry::insert(std::unique_ptr<TypeInfo> info) {
    Index& idx = index();
    if (auto it = idx.byType.find(info->type); it != idx.byType.end()) {
        return *it->second;  // registered twice: keep the first
    }
    const TypeInfo* raw = info.get();
    types_.push_back(std::move(info));
    idx.byName[raw->name] = raw;
    idx.byType[raw->type] = raw;
    return *raw;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto& m = index().byName;
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto& m = index().byType;
    auto it = m.find(type);
    return it == m.end() ? nullptr : it->second;
}

TypeRegistry& types() {
    static TypeRegistry registry;
    return registry;
}

namespace detail {
// Null for an unregistered type. Bound methods ask at each call, not when they are declared, so an
// argument's type may be registered after the method that takes it.
const TypeInfo* lookupType(std::type_index type) {
    return types().find(type);
}
}  // namespace detail

// On success `out` holds exactly the alternative that detail::argFrom reads with std::get, which
// would throw on another one. On failure `out` is left untouched.
bool convertArg(const Value& in, ArgKind kind, const TypeInfo* componentType, Value& out) {
    switch (kind) {
        case ArgKind::None:
            out = std::monostate{};
            return true;
        case ArgKind::Bool:
            if (auto* b = std::get_if<bool>(&in)) {
                out = *b;
                return true;
            }
            if (auto* i = std::get_if<int32_t>(&in)) {
                out = *i != 0;
                return true;
            }
            return false;
        case ArgKind::Int:
            if (auto* i = std::get_if<int32_t>(&in)) {
                out = *i;
                return true;
            }
            if (auto* f = std::get_if<float>(&in)) {
                // 3.0 becomes 3 and 3.5 is refused. NaN fails the first test and infinity the
                // second, so the cast only sees values an int32_t can hold.
                if (std::floor(*f) == *f && std::fabs(*f) < 2147483648.0f) {
                    out = static_cast<int32_t>(*f);
                    return true;
                }
            }
            return false;
        case ArgKind::Float:
            if (auto* f = std::get_if<float>(&in)) {
                out = *f;
                return true;
            }
            if (auto* i = std::get_if<int32_t>(&in)) {
                out = static_cast<float>(*i);
                return true;
            }
            return false;
        case ArgKind::String:
            if (auto* s = std::get_if<std::string>(&in)) {
                out = *s;
                return true;
            }
            return false;
        case ArgKind::Object:
            if (auto* o = std::get_if<Ref<Object>>(&in)) {
                out = *o;
                return true;
            }
            if (auto* c = std::get_if<Ref<Behaviour>>(&in)) {
                // A component stands for the object it sits on; a handle whose component is gone
                // becomes an empty object handle, not a failure.
                out = Ref<Object>(*c ? &(*c)->object() : nullptr);
                return true;
            }
            if (std::holds_alternative<std::monostate>(in)) {
                out = Ref<Object>();
                return true;
            }
            return false;
        case ArgKind::Component: {
            Behaviour* b = nullptr;
            if (auto* c = std::get_if<Ref<Behaviour>>(&in)) {
                b = c->get();
            } else if (auto* o = std::get_if<Ref<Object>>(&in)) {
                // An object stands for its component of the wanted type. When it has none, b stays
                // null and the call still succeeds with an empty handle.
                if (*o && componentType) {
                    b = (*o)->getComponent(*componentType);
                }
            } else if (!std::holds_alternative<std::monostate>(in)) {
                return false;
            }
            // Only a live component of the wrong type is refused. With no componentType nothing is
            // checked here, and the dynamic_cast in argFrom turns a mismatch into null.
            if (b && componentType && !componentType->isInstance(b)) {
                return false;
            }
            out = Ref<Behaviour>(b);
            return true;
        }
    }
    return false;
}

}  // namespace platform
