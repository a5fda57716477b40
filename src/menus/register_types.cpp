/*
 * Hands the menu component classes to the registry returned by platform::types(), one add call for
 * each class. The class is given as a template argument and nothing else is passed, so what the
 * registry learns about a component comes from the class itself.
 */
#include "menus/register_types.h"

#include "menus/environment_selection.h"
#include "menus/exit_dialogue.h"
#include "menus/focus_scope.h"
#include "menus/help_dialogue.h"
#include "menus/level.h"
#include "menus/level_selection.h"
#include "menus/level_selection_page_type.h"
#include "menus/locked_play.h"
#include "menus/main_menu.h"
#include "menus/menu_focus.h"
#include "menus/mode_selection.h"
#include "menus/page_controller.h"
#include "menus/rate_us_dialogue.h"
#include "menus/screen_switch.h"
#include "menus/selection_manager.h"
#include "menus/selection_ui_manager.h"
#include "menus/set_textures.h"
#include "menus/splash.h"
#include "menus/weather_selection.h"

namespace menus {

// Each add needs the complete class, which is why the headers above are included. A new menu
// component needs both its include and a line here; declaring the class alone does not register
// it.
void registerMenusTypes() {
    platform::types().add<Splash>();
    platform::types().add<SelectionUIManager>();
    platform::types().add<SelectionManager>();
    platform::types().add<MainMenu>();
    platform::types().add<ExitDialogue>();
    platform::types().add<RateUsDialogue>();
    platform::types().add<HelpDialogue>();
    platform::types().add<ModeSelection>();
    platform::types().add<EnvironmentSelection>();
    platform::types().add<WeatherSelection>();
    platform::types().add<SetTextures>();
    platform::types().add<Level>();
    platform::types().add<LevelSelection>();
    platform::types().add<LockedPlay>();
    platform::types().add<LevelSelectionPageType>();
    platform::types().add<PageController>();
    platform::types().add<ScreenSwitch>();
    platform::types().add<FocusScope>();
    platform::types().add<MenuFocus>();
}

}  // namespace menus
