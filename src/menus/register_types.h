#pragma once

namespace menus {
// Registers the menu components with the scene files.
void registerMenusTypes();
}  // namespace menus
