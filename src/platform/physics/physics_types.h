#pragma once

namespace platform {

// Registers the physics components with the scene loader's registry; safe to call more than once.
void registerPhysicsTypes();

}  // namespace platform
