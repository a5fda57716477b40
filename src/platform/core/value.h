#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "platform/core/ref.h"

namespace platform {

class Object;
class Behaviour;

// The argument of a bound or delayed call: none, or one value of the kinds an operation may take.
using Value = std::variant<std::monostate, bool, int32_t, float, std::string, Ref<Object>, Ref<Behaviour>>;

}  // namespace platform
