#pragma once

namespace platform::vehicle {

// Registers the vehicle components (and the physics ones they need) with the scene loader's
// registry; safe to call more than once.
void registerVehicleTypes();

}  // namespace platform::vehicle
