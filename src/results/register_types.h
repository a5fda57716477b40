#pragma once

namespace results {
// Registers the result screens with the scene files.
void registerResultsTypes();
}  // namespace results
