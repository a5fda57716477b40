#pragma once

namespace gameplay {
// Registers the gameplay components with the scene files.
void registerGameplayTypes();
}  // namespace gameplay
