#pragma once

namespace garage {

// Registers the garage's component classes with the scene loader and delayed calls by name.
void registerGarageTypes();

}  // namespace garage
