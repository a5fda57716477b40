#pragma once

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace menus {

// The menu scene's screen switcher: exactly one of its screens is shown at a time, and it leaves
// the menu for a level.
class SelectionManager final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> mainMenu;              // the main menu screen
    platform::Ref<platform::Object> vehicleSelection;      // the garage screen
    platform::Ref<platform::Object> levelSelection;        // the level list screen
    platform::Ref<platform::Object> modeSelection;         // the mode screen
    platform::Ref<platform::Object> weatherSelection;      // the weather screen
    platform::Ref<platform::Object> environmentSelection;  // the environment screen
    platform::Ref<platform::Object> loading;               // overlay shown while "Game Play" loads

    // Hides every screen that is set (not the loading overlay).
    void AllOff();
    void ShowMainMenu();
    void ShowVehicleSelection();
    // The level list; in free ride there is no level to pick, so it goes straight to the level.
    void ShowLevelSelection();
    void ShowModeSelection();
    void ShowWeatherSelection();
    void ShowEnvironmentSelection();
    // Leaves the menu: hides the banner, asks for an interstitial, shows the overlay, loads the level.
    void ShowGamePlay();
    // The main menu's two ways to play: the career (levels in order) or free ride.
    void SelectCareerMode();
    void SelectFreeMode();

    static platform::Reflect<SelectionManager> reflect();

protected:
    // Before the first frame: the banner and an interstitial, then the first screen.
    void onStart() override;

private:
    void show(const platform::Ref<platform::Object>& screen);
};

}  // namespace menus
