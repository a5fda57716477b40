/*
 * Adds the economy's component classes to the platform's type registry, one call for each class.
 */
#include "economy/register_types.h"

#include "economy/economy_manager.h"
#include "economy/save_load_vehicles_data.h"
#include "economy/vehicle_data.h"

namespace economy {

void registerEconomyTypes() {
    platform::types().add<EconomyManager>();
    platform::types().add<SaveLoadVehiclesData>();
    platform::types().add<VehicleData>();
}

}  // namespace economy
