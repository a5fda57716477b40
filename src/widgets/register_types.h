#pragma once

namespace widgets {
// Registers the value bar, the two-state button and the count and slide animations.
void registerWidgetsTypes();
}  // namespace widgets
