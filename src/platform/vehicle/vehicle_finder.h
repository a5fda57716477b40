#pragma once

#include "platform/core/ref.h"
#include "platform/core/world.h"
#include "platform/vehicle/vehicle_root.h"

namespace platform::vehicle {

// The vehicle being driven: the first active one in the world. The gameplay scene keeps only the
// player's vehicle active. Kept between frames and looked up again once it is gone or inactive.
inline VehicleRoot* drivenVehicle(World& world, Ref<VehicleRoot>& cached) {
    VehicleRoot* v = cached.get();
    if (!v || !v->isActiveAndEnabled()) {
        v = world.findFirst<VehicleRoot>();
        cached = v;
    }
    return v && v->isActiveAndEnabled() ? v : nullptr;
}

}  // namespace platform::vehicle
