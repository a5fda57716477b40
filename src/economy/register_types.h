#pragma once

namespace economy {

// Registers the economy's component classes with the scene loader and delayed calls by name.
void registerEconomyTypes();

}  // namespace economy
