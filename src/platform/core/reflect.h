#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/value.h"

// Reflection of components and plain records: each class declares its type name, its fields and
// its bindable operations once, in a static reflect() beside the class. The scene loader, button
// bindings, delayed calls by name, the dump and input scripts all read these declarations.
namespace platform {

class Behaviour;
class Object;
struct TypeInfo;
struct TypeDesc;

enum class Kind {
    Bool,
    Int,
    Float,
    String,
    Enum,
    Vec2,
    Vec3,
    Color,
    ObjectRef,
    ComponentRef,
    Asset,
    Record,
    List,
    Event
};

// One field of a component or record. `access` turns a pointer to the owner (the class itself,
// not its Behaviour base) into a pointer to the field.
struct FieldInfo {
    std::string name;
    // Points at a static inside describe(), so nobody owns or frees it and it can be stored for
    // the life of the process.
    const TypeDesc* type = nullptr;
    std::function<void*(void*)> access;
};

// Describes a value type that fields can have.
struct TypeDesc {
    Kind kind = Kind::Int;
    std::string name;

    // Enum: the names and values, and reading/writing the enum as an int.
    std::vector<std::pair<std::string, int32_t>> enumValues;
    // Both enum callbacks take a pointer to the enum itself, whatever its underlying size. They
    // are null for the other kinds, so check the kind before calling them.
    int32_t (*enumGet)(const void*) = nullptr;
    void (*enumSet)(void*, int32_t) = nullptr;

    // Record: its fields. A shared record is held by std::shared_ptr and may be empty.
    std::vector<FieldInfo> fields;
    // When set, a field's access yields the address of the shared_ptr, not of the record. Pass
    // that through deref before using the accessors in fields, and deal with the null of an empty
    // pointer.
    bool shared = false;
    std::function<void*(void*)> deref;       // shared_ptr<T>* -> T*, or null when empty
    std::function<void*(void*)> makeShared;  // stores a new T, returns it
    std::function<void(void*)> resetShared;

    // List (std::vector) or fixed array (std::array).
    const TypeDesc* element = nullptr;
    // When set, resize does nothing. After asking for a new length, read size again and use that
    // as the bound for at.
    bool fixedSize = false;
    std::function<size_t(const void*)> size;
    std::function<void(void*, size_t)> resize;
    // The index is not checked. For a std::vector the pointer stops being valid once the list is
    // resized.
    std::function<void*(void*, size_t)> at;

    // ComponentRef: the referenced type, and reading/writing the handle.
    const TypeInfo* (*target)() = nullptr;
    // Null clears the handle and returns true. On false the handle keeps its former value.
    std::function<bool(void*, Behaviour*)> setComponent;  // false when the component is of another type
    std::function<Behaviour*(const void*)> getComponent;

    // Asset: its kind ("sprite", "texture", "material", "audio", "animation", "font").
    std::string assetKind;
    std::function<bool(void*, std::shared_ptr<Asset>)> setAsset;
    std::function<std::shared_ptr<Asset>(const void*)> getAsset;
};

// The argument kinds a bindable operation may take.
enum class ArgKind { None, Bool, Int, Float, String, Object, Component };

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    // A function instead of a TypeInfo pointer, so the class is looked up when the operation is
    // called. A declaration may therefore name a component that is registered later.
    const TypeInfo* (*argType)() = nullptr;  // for ArgKind::Component
    // Calls the operation on the owner (pointer to the class itself). False when the value cannot
    // be converted to the argument's kind.
    std::function<bool(void*, const Value&)> call;
};

// A component class.
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Behaviour>()> create;  // empty for a role (an abstract class)
    std::function<void*(Behaviour*)> cast;
    std::function<bool(const Behaviour*)> isInstance;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* field(std::string_view fieldName) const;
    const MethodInfo* method(std::string_view methodName) const;
};

// Converts a call argument to the kind an operation takes; false when it cannot.
bool convertArg(const Value& in, ArgKind kind, const TypeInfo* componentType, Value& out);

// Declared ahead of its definition because Reflect::field() takes a description while describe()
// itself needs Reflect.
template <class T>
const TypeDesc& describe();

namespace detail {

template <class M>
struct MemberPointer;
template <class C, class F>
struct MemberPointer<F C::*> {
    using Class = C;
    using Field = F;
};

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
    using Element = E;
};
template <class T>
struct IsArray : std::false_type {};
template <class E, size_t N>
struct IsArray<std::array<E, N>> : std::true_type {
    using Element = E;
    static constexpr size_t size = N;
};
template <class T>
struct IsRef : std::false_type {};
template <class E>
struct IsRef<Ref<E>> : std::true_type {
    using Target = E;
};
template <class T>
struct IsShared : std::false_type {};
template <class E>
struct IsShared<std::shared_ptr<E>> : std::true_type {
    using Target = E;
};
template <class T>
struct IsAssetPtr : std::false_type {};
// Matches a shared_ptr to Asset or to a class derived from it. Such a type satisfies IsShared as
// well, so describe() has to ask this question first or an asset would be taken for a shared
// record.
template <class E>
struct IsAssetPtr<std::shared_ptr<E>> : std::is_base_of<Asset, E> {};

// Chooses the kind from the parameter type without const and reference, so `const std::string&`
// gives String. Whatever matches no earlier branch is called Component; argFrom() then refuses at
// compile time a type that is neither a pointer nor a Ref.
template <class T>
ArgKind argKindOf() {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>) {
        return ArgKind::Bool;
    } else if constexpr (std::is_same_v<U, int32_t> || std::is_enum_v<U>) {
        return ArgKind::Int;
    } else if constexpr (std::is_same_v<U, float>) {
        return ArgKind::Float;
    } else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, std::string_view>) {
        return ArgKind::String;
    } else if constexpr (std::is_same_v<U, Object*> || std::is_same_v<U, Ref<Object>>) {
        return ArgKind::Object;
    } else {
        return ArgKind::Component;
    }
}

const TypeInfo* lookupType(std::type_index type);

template <class T>
const TypeInfo* typeInfoOf() {
    return lookupType(typeid(T));
}

// Reads a value that convertArg() has already brought to the kind given by argKindOf<A>();
// std::get throws when the variant holds another alternative. With decltype(auto) a string comes
// back as a reference into v, and a string_view points into v too, so v must outlive the call that
// uses the result.
template <class A>
decltype(auto) argFrom(const Value& v) {
    using U = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<U, bool>) {
        return std::get<bool>(v);
    } else if constexpr (std::is_same_v<U, int32_t>) {
        return std::get<int32_t>(v);
    } else if constexpr (std::is_enum_v<U>) {
        return static_cast<U>(std::get<int32_t>(v));
    } else if constexpr (std::is_same_v<U, float>) {
        return std::get<float>(v);
    } else if constexpr (std::is_same_v<U, std::string>) {
        return std::get<std::string>(v);
    } else if constexpr (std::is_same_v<U, std::string_view>) {
        return std::string_view(std::get<std::string>(v));
    } else if constexpr (std::is_same_v<U, Object*>) {
        return std::get<Ref<Object>>(v).get();
    } else if constexpr (std::is_same_v<U, Ref<Object>>) {
        return std::get<Ref<Object>>(v);
    } else if constexpr (std::is_pointer_v<U>) {
        // A component of another class turns into a null pointer here, so an operation taking a
        // component pointer has to expect null.
        return dynamic_cast<U>(std::get<Ref<Behaviour>>(v).get());
    } else {
        static_assert(IsRef<U>::value, "unsupported argument type of a bindable operation");
        return U(dynamic_cast<typename IsRef<U>::Target*>(std::get<Ref<Behaviour>>(v).get()));
    }
}

// Gives the lookup function for component parameters and null for the rest. Object* and
// Ref<Object> are left out because objects are not component classes and have their own ArgKind.
template <class A>
const TypeInfo* (*argTypeOf())() {
    using U = std::remove_cvref_t<A>;
    if constexpr (std::is_pointer_v<U> && !std::is_same_v<U, Object*>) {
        return &typeInfoOf<std::remove_pointer_t<U>>;
    } else if constexpr (IsRef<U>::value && !std::is_same_v<U, Ref<Object>>) {
        return &typeInfoOf<typename IsRef<U>::Target>;
    } else {
        return nullptr;
    }
}

}  // namespace detail

// The declaration of a component or record class: its name, fields and bindable operations.
template <class T>
class Reflect {
public:
    explicit Reflect(std::string name) : name_(std::move(name)) {}

    template <class M>
    Reflect& field(std::string fieldName, M member) {
        using F = typename detail::MemberPointer<M>::Field;
        // Naming an inherited member as &T::x yields a pointer to a member of the base. This
        // conversion makes it a member of T, which matches the T pointer the accessor casts to.
        F T::*m = member;
        // The field's type is described at once, so running reflect() also describes the types
        // nested in its fields. A record must not contain itself by way of lists or shared
        // pointers, since describe() would then re-enter its own static initialisation.
        fields_.push_back(FieldInfo{std::move(fieldName), &describe<F>(),
                                    [m](void* owner) -> void* { return &(static_cast<T*>(owner)->*m); }});
        return *this;
    }

    template <class R, class C>
    Reflect& method(std::string methodName, R (C::*fn)()) {
        methods_.push_back(
            MethodInfo{std::move(methodName), ArgKind::None, nullptr, [fn](void* owner, const Value&) {
                           (static_cast<T*>(owner)->*fn)();
                           return true;
                       }});
        return *this;
    }

    template <class R, class C, class A>
    Reflect& method(std::string methodName, R (C::*fn)(A)) {
        ArgKind kind = detail::argKindOf<A>();
        auto argType = detail::argTypeOf<A>();
        methods_.push_back(MethodInfo{std::move(methodName), kind, argType,
                                      [fn, kind, argType](void* owner, const Value& v) {
                                          // The converted copy stays in this local until the
                                          // operation returns, which keeps string references and
                                          // views taken from it valid. When the conversion fails
                                          // the operation is not called at all.
                                          Value arg;
                                          if (!convertArg(v, kind, argType ? argType() : nullptr, arg)) {
                                              return false;
                                          }
                                          (static_cast<T*>(owner)->*fn)(detail::argFrom<A>(arg));
                                          return true;
                                      }});
        return *this;
    }

    // Takes over the fields and operations of a reflected base class.
    template <class B>
    Reflect& base() {
        static_assert(std::is_base_of_v<B, T>);
        // Declares the base afresh and appends its entries at this point of the chain, so calling
        // base() first lists inherited fields before the class's own. Names are not compared, so a
        // repeated name appears twice.
        Reflect<B> b = B::reflect();
        for (FieldInfo& f : b.fields_) {
            // The base accessor expects a pointer to B. Going from void* to T* and then to B* lets
            // the compiler adjust the address when B does not lie at the start of T.
            auto access = f.access;
            fields_.push_back(FieldInfo{f.name, f.type, [access](void* owner) {
                                            return access(static_cast<B*>(static_cast<T*>(owner)));
                                        }});
        }
        for (MethodInfo& mi : b.methods_) {
            auto call = mi.call;
            methods_.push_back(MethodInfo{mi.name, mi.arg, mi.argType, [call](void* owner, const Value& v) {
                                              return call(static_cast<B*>(static_cast<T*>(owner)), v);
                                          }});
        }
        return *this;
    }

    const std::string& name() const { return name_; }

    std::string name_;
    std::vector<FieldInfo> fields_;
    std::vector<MethodInfo> methods_;
};

// The declaration of an enumeration, returned by a friend function `reflectEnum(E)` found by
// argument-dependent lookup, so that enumerations nested in a class can declare their names:
//   friend auto reflectEnum(LevelStatus) { return platform::Enum<LevelStatus>("LevelStatus")
//       .value("Complete", Complete).value("Fail", Fail); }
template <class E>
class Enum {
public:
    explicit Enum(std::string name) : name_(std::move(name)) {}
    Enum& value(std::string valueName, E v) {
        // Values are kept as int32_t, the same form enumGet and enumSet use, so an enumeration
        // should not need more than 32 bits.
        values_.emplace_back(std::move(valueName), static_cast<int32_t>(v));
        return *this;
    }
    std::string name_;
    std::vector<std::pair<std::string, int32_t>> values_;
};

// The registry of component classes, by name and by C++ type.
class TypeRegistry {
public:
    template <class T>
    const TypeInfo& add() {
        static_assert(std::is_base_of_v<Behaviour, T>, "only components are registered");
        Reflect<T> r = T::reflect();
        auto info = std::make_unique<TypeInfo>();
        info->name = r.name_;
        info->type = typeid(T);
        // A role that components take (an abstract class) can be named by a field; a scene
        // cannot add one.
        if constexpr (!std::is_abstract_v<T>) {
            info->create = [] { return std::unique_ptr<Behaviour>(new T()); };
        }
        info->cast = [](Behaviour* b) -> void* { return static_cast<T*>(b); };
        info->isInstance = [](const Behaviour* b) { return dynamic_cast<const T*>(b) != nullptr; };
        info->fields = std::move(r.fields_);
        info->methods = std::move(r.methods_);
        return insert(std::move(info));
    }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    const std::vector<std::unique_ptr<TypeInfo>>& all() const { return types_; }

private:
    const TypeInfo& insert(std::unique_ptr<TypeInfo> info);
    // Held through unique_ptr so that the address of a TypeInfo stays the same while the vector
    // grows; the references from add() and the pointers from find() rely on this.
    std::vector<std::unique_ptr<TypeInfo>> types_;
};

// The one registry of the process; each folder registers its classes into it at start-up.
TypeRegistry& types();

template <class T>
const TypeDesc& describe() {
    static const TypeDesc desc = [] {
        TypeDesc d;
        using detail::IsArray;
        using detail::IsRef;
        using detail::IsShared;
        using detail::IsVector;
        if constexpr (std::is_same_v<T, bool>) {
            d.kind = Kind::Bool;
            d.name = "bool";
        } else if constexpr (std::is_same_v<T, int32_t>) {
            d.kind = Kind::Int;
            d.name = "int";
        } else if constexpr (std::is_same_v<T, float>) {
            d.kind = Kind::Float;
            d.name = "float";
        } else if constexpr (std::is_same_v<T, std::string>) {
            d.kind = Kind::String;
            d.name = "string";
        } else if constexpr (std::is_same_v<T, Vec2>) {
            d.kind = Kind::Vec2;
            d.name = "Vec2";
        } else if constexpr (std::is_same_v<T, Vec3>) {
            d.kind = Kind::Vec3;
            d.name = "Vec3";
        } else if constexpr (std::is_same_v<T, Color>) {
            d.kind = Kind::Color;
            d.name = "Color";
        } else if constexpr (std::is_same_v<T, Event>) {
            d.kind = Kind::Event;
            d.name = "Event";
        } else if constexpr (std::is_enum_v<T>) {
            Enum<T> e = reflectEnum(T{});
            d.kind = Kind::Enum;
            d.name = e.name_;
            d.enumValues = std::move(e.values_);
            d.enumGet = [](const void* p) { return static_cast<int32_t>(*static_cast<const T*>(p)); };
            d.enumSet = [](void* p, int32_t v) { *static_cast<T*>(p) = static_cast<T>(v); };
        } else if constexpr (std::is_same_v<T, Ref<Object>>) {
            d.kind = Kind::ObjectRef;
            d.name = "Object";
        } else if constexpr (IsRef<T>::value) {
            using C = typename IsRef<T>::Target;
            d.kind = Kind::ComponentRef;
            d.target = &detail::typeInfoOf<C>;
            d.name = "Ref";
            d.setComponent = [](void* p, Behaviour* b) {
                C* c = b ? dynamic_cast<C*>(b) : nullptr;
                if (b && !c) {
                    return false;
                }
                *static_cast<Ref<C>*>(p) = Ref<C>(c);
                return true;
            };
            d.getComponent = [](const void* p) -> Behaviour* { return static_cast<const Ref<C>*>(p)->get(); };
        } else if constexpr (IsVector<T>::value) {
            using E = typename IsVector<T>::Element;
            d.kind = Kind::List;
            d.element = &describe<E>();
            d.name = "List<" + d.element->name + ">";
            d.size = [](const void* p) { return static_cast<const T*>(p)->size(); };
            d.resize = [](void* p, size_t n) { static_cast<T*>(p)->resize(n); };
            d.at = [](void* p, size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
        } else if constexpr (IsArray<T>::value) {
            using E = typename IsArray<T>::Element;
            d.kind = Kind::List;
            d.fixedSize = true;
            d.element = &describe<E>();
            d.name = "Array<" + d.element->name + ">";
            d.size = [](const void*) { return IsArray<T>::size; };
            d.resize = [](void*, size_t) {};
            d.at = [](void* p, size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
        } else if constexpr (detail::IsAssetPtr<T>::value) {
            using A = typename IsShared<T>::Target;
            d.kind = Kind::Asset;
            d.assetKind = A::kAssetKind;
            d.name = d.assetKind;
            d.setAsset = [](void* p, std::shared_ptr<Asset> a) {
                auto typed = std::dynamic_pointer_cast<A>(a);
                if (a && !typed) {
                    return false;
                }
                *static_cast<T*>(p) = std::move(typed);
                return true;
            };
            d.getAsset = [](const void* p) -> std::shared_ptr<Asset> { return *static_cast<const T*>(p); };
        } else if constexpr (IsShared<T>::value) {
            using R = typename IsShared<T>::Target;
            const TypeDesc& inner = describe<R>();
            d = inner;
            d.shared = true;
            d.deref = [](void* p) -> void* { return static_cast<T*>(p)->get(); };
            d.makeShared = [](void* p) -> void* {
                *static_cast<T*>(p) = std::make_shared<R>();
                return static_cast<T*>(p)->get();
            };
            d.resetShared = [](void* p) { static_cast<T*>(p)->reset(); };
        } else {
            static_assert(
                requires { T::reflect(); }, "a field type must be a known kind or declare reflect()");
            Reflect<T> r = T::reflect();
            d.kind = Kind::Record;
            d.name = r.name_;
            d.fields = std::move(r.fields_);
        }
        return d;
    }();
    return desc;
}

}  // namespace platform
