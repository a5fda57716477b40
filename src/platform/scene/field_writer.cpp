/*
 * Turns live field values into JSON in the forms that the field reader accepts. fields() takes a
 * component, finds its reflected type and passes the fields to record(), which calls value() for
 * each; value() picks the form by kind and calls itself or record() for nested data. References go
 * through reference(), which asks the namer for the id. The namer is the only state, so calls do
 * not depend on one another.
 */
#include "platform/scene/field_writer.h"

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace platform::scene {

// Gives "@door" for an object alone and "@door:Hinge" with a component of type Hinge. The namer is
// called only for an object that exists; without one the result is JSON null.
nlohmann::json FieldWriter::reference(const Object* object, const Behaviour* component) const {
    if (!object) {
        return nullptr;
    }
    std::string out = "@" + name_(*object);
    if (component) {
        out += ":" + component->typeName();
    }
    return out;
}

// `owner` must be the object the fields were declared for; fields() casts to it and value()
// dereferences a shared record first.
nlohmann::json FieldWriter::record(const std::vector<FieldInfo>& fields, void* owner) const {
    nlohmann::json out = nlohmann::json::object();
    for (const FieldInfo& f : fields) {
        out[f.name] = value(*f.type, f.access(owner));
    }
    return out;
}

// `p` must point to a field of the kind in `desc`, because the casts are unchecked.
nlohmann::json FieldWriter::value(const TypeDesc& desc, const void* p) const {
    // Reflection hands out mutable field pointers; writing only reads through them.
    void* v = const_cast<void*>(p);
    switch (desc.kind) {
        case Kind::Bool:
            return *static_cast<const bool*>(p);
        case Kind::Int:
            return *static_cast<const int32_t*>(p);
        case Kind::Float:
            return *static_cast<const float*>(p);
        case Kind::String:
            return *static_cast<const std::string*>(p);
        case Kind::Enum: {
            int32_t raw = desc.enumGet(p);
            // The first name with this value wins if several share it. A value without a name is
            // written as its number.
            for (const auto& [name, val] : desc.enumValues) {
                if (val == raw) {
                    return name;
                }
            }
            return raw;
        }
        case Kind::Vec2: {
            auto* a = static_cast<const Vec2*>(p);
            return nlohmann::json::array({a->x, a->y});
        }
        case Kind::Vec3: {
            auto* a = static_cast<const Vec3*>(p);
            return nlohmann::json::array({a->x, a->y, a->z});
        }
        // Written as four numbers whatever the form in the file was: "#ff8000" comes back as about
        // [1, 0.502, 0, 1].
        case Kind::Color: {
            auto* c = static_cast<const Color*>(p);
            return nlohmann::json::array({c->r, c->g, c->b, c->a});
        }
        case Kind::ObjectRef:
            return reference(static_cast<const Ref<Object>*>(p)->get(), nullptr);
        case Kind::ComponentRef: {
            Behaviour* b = desc.getComponent(p);
            return b ? reference(&b->object(), b) : nlohmann::json(nullptr);
        }
        case Kind::Asset: {
            // Only the path is written; the reader loads the asset from it again.
            auto asset = desc.getAsset(p);
            return asset ? nlohmann::json(asset->path) : nlohmann::json(nullptr);
        }
        case Kind::Record: {
            void* owner = v;
            // An empty shared record becomes null, which the reader takes as a reset, and not {},
            // which would make it create an object.
            if (desc.shared) {
                owner = desc.deref(v);
                if (!owner) {
                    return nullptr;
                }
            }
            return record(desc.fields, owner);
        }
        case Kind::List: {
            nlohmann::json out = nlohmann::json::array();
            size_t n = desc.size(p);
            for (size_t i = 0; i < n; ++i) {
                out.push_back(value(*desc.element, desc.at(v, i)));
            }
            return out;
        }
        case Kind::Event: {
            nlohmann::json out = nlohmann::json::array();
            for (const Binding& b : static_cast<const Event*>(p)->bindings) {
                nlohmann::json one = nlohmann::json::object();
                nlohmann::json target = reference(b.target.get(), nullptr);
                // Without a target object, `target` is JSON null, and get<std::string>() would
                // throw on it. The component name is added only to a real reference.
                if (target.is_string() && !b.component.empty()) {
                    target = target.get<std::string>() + ":" + b.component;
                }
                one["target"] = target;
                one["call"] = b.method;
                // A binding without an argument gets no "arg" key at all, so it differs from one
                // whose argument is a null reference.
                if (!std::holds_alternative<std::monostate>(b.arg)) {
                    one["arg"] = argument(b.arg);
                }
                out.push_back(std::move(one));
            }
            return out;
        }
    }
    return nullptr;
}

// Writes the alternative that the variant holds. Empty references and an empty variant both end as
// null.
nlohmann::json FieldWriter::argument(const Value& arg) const {
    if (auto* b = std::get_if<bool>(&arg)) {
        return *b;
    }
    if (auto* i = std::get_if<int32_t>(&arg)) {
        return *i;
    }
    if (auto* f = std::get_if<float>(&arg)) {
        return *f;
    }
    if (auto* s = std::get_if<std::string>(&arg)) {
        return *s;
    }
    if (auto* o = std::get_if<Ref<Object>>(&arg)) {
        return reference(o->get(), nullptr);
    }
    if (auto* c = std::get_if<Ref<Behaviour>>(&arg)) {
        Behaviour* b = c->get();
        return b ? reference(&b->object(), b) : nlohmann::json(nullptr);
    }
    return nullptr;
}

nlohmann::json FieldWriter::fields(const Behaviour& component) const {
    const TypeInfo* type = component.type();
    if (!type) {
        return nlohmann::json::object();
    }
    // The cast turns the base pointer into the one that the field accessors expect. Dropping const
    // is needed for their signature; record() only reads.
    return record(type->fields, type->cast(const_cast<Behaviour*>(&component)));
}

}  // namespace platform::scene
