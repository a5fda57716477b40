/*
 * Registers the menu's marker type by name, without fields or methods.
 */
#include "menus/main_menu.h"

namespace menus {

platform::Reflect<MainMenu> MainMenu::reflect() {
    return platform::Reflect<MainMenu>("MainMenu");
}

}  // namespace menus
