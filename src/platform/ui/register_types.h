#pragma once

namespace platform {

// Registers the UI's component classes and its sprite and font loaders (which read from the
// engine's assets folder). Callable more than once.
void registerUiTypes();

}  // namespace platform
