/*
 * Describes the class to reflection by name alone, without fields.
 */
#include "garage/vehicle_color.h"

namespace garage {

platform::Reflect<VehicleColor> VehicleColor::reflect() {
    return platform::Reflect<VehicleColor>("VehicleColor");
}

}  // namespace garage
