#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/reflect.h"

namespace platform::scene {

// Writes field values as a scene file sets them. `name` gives the id by which a reference names
// its target (written "@id" or "@id:Type").
class FieldWriter {
public:
    using Namer = std::function<std::string(const Object&)>;

    explicit FieldWriter(Namer name) : name_(std::move(name)) {}

    nlohmann::json value(const TypeDesc& desc, const void* value) const;
    nlohmann::json argument(const Value& arg) const;
    // Every declared field of a component, in declaration order of the class.
    nlohmann::json fields(const Behaviour& component) const;

private:
    nlohmann::json reference(const Object* object, const Behaviour* component) const;
    nlohmann::json record(const std::vector<FieldInfo>& fields, void* owner) const;

    Namer name_;
};

}  // namespace platform::scene
