#pragma once

namespace objectives {
// Registers the level volumes with the scene files.
void registerObjectivesTypes();
}  // namespace objectives
