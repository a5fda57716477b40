#pragma once

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace garage {

// Has no behaviour; vehicles of the scenes carry it.
class VehicleColor final : public platform::Behaviour {
public:
    static platform::Reflect<VehicleColor> reflect();
};

}  // namespace garage
