/*
 * Switches the menu between its screens and leaves it for the game scene. The screen methods go
 * through show, which clears all screens with AllOff before activating one. ShowLevelSelection is
 * the fork: in free mode it goes to ShowGamePlay instead of the list. The play mode is kept in the
 * stored progress, so SelectCareerMode or SelectFreeMode has to run before ShowLevelSelection for
 * the choice to count.
 */
#include "menus/selection_manager.h"

#include "ads/ads.h"
#include "platform/store/prefs.h"
#include "progress/keys.h"
#include "progress/progress.h"

namespace menus {

void SelectionManager::onStart() {
    // The instance may be empty; the menu then starts without ads.
    if (ads::Ads::instance) {
        ads::Ads::instance->showAdmobBannerOne();
        ads::Ads::instance->showAdmobInterstitial();
    }
    // A missing entry reads as "" and leads to the main menu. The list is opened through show, not
    // ShowLevelSelection, so a stored free mode cannot send the player straight into the game
    // scene from here.
    if (platform::prefs(world()).getString(progress::kState, "") == "LevelSelection") {
        show(levelSelection);
    } else {
        ShowMainMenu();
    }
}

// Loops over the addresses of the fields, so the references are not copied. A new screen must join
// this list, or it would stay visible behind the next one shown.
void SelectionManager::AllOff() {
    for (auto* screen : {&mainMenu, &vehicleSelection, &levelSelection, &modeSelection, &weatherSelection,
                         &environmentSelection}) {
        if (*screen) {
            (*screen)->setActive(false);
        }
    }
}

void SelectionManager::show(const platform::Ref<platform::Object>& screen) {
    // Clearing first keeps two screens from being active together. Showing the screen already open
    // turns it off and on again, and an empty reference leaves none visible.
    AllOff();
    if (screen) {
        screen->setActive(true);
    }
}

void SelectionManager::ShowMainMenu() {
    show(mainMenu);
}
void SelectionManager::ShowVehicleSelection() {
    show(vehicleSelection);
}
void SelectionManager::ShowModeSelection() {
    show(modeSelection);
}
void SelectionManager::ShowWeatherSelection() {
    show(weatherSelection);
}
void SelectionManager::ShowEnvironmentSelection() {
    show(environmentSelection);
}

void SelectionManager::ShowLevelSelection() {
    if (progress::Progress(platform::prefs(world())).freeMode()) {
        ShowGamePlay();
        return;
    }
    show(levelSelection);
}

void SelectionManager::ShowGamePlay() {
    if (ads::Ads::instance) {
        ads::Ads::instance->hideAdmobBannerOne();
        ads::Ads::instance->showAdmobInterstitial();
    }
    // The overlay goes up before the load is requested; the current screen stays active beneath
    // it.
    if (loading) {
        loading->setActive(true);
    }
    world().loadScene("Game Play");
}

// Stores the choice only; the screen does not change until a Show method is called.
void SelectionManager::SelectCareerMode() {
    progress::Progress(platform::prefs(world())).setPlayMode(progress::Progress::PlayMode::Career);
}
void SelectionManager::SelectFreeMode() {
    progress::Progress(platform::prefs(world())).setPlayMode(progress::Progress::PlayMode::Free);
}

platform::Reflect<SelectionManager> SelectionManager::reflect() {
    return platform::Reflect<SelectionManager>("SelectionManager")
        .field("mainMenu", &SelectionManager::mainMenu)
        .field("vehicleSelection", &SelectionManager::vehicleSelection)
        .field("levelSelection", &SelectionManager::levelSelection)
        .field("modeSelection", &SelectionManager::modeSelection)
        .field("weatherSelection", &SelectionManager::weatherSelection)
        .field("environmentSelection", &SelectionManager::environmentSelection)
        .field("loading", &SelectionManager::loading)
        .method("AllOff", &SelectionManager::AllOff)
        .method("ShowMainMenu", &SelectionManager::ShowMainMenu)
        .method("ShowVehicleSelection", &SelectionManager::ShowVehicleSelection)
        .method("ShowLevelSelection", &SelectionManager::ShowLevelSelection)
        .method("ShowModeSelection", &SelectionManager::ShowModeSelection)
        .method("ShowWeatherSelection", &SelectionManager::ShowWeatherSelection)
        .method("ShowEnvironmentSelection", &SelectionManager::ShowEnvironmentSelection)
        .method("ShowGamePlay", &SelectionManager::ShowGamePlay)
        .method("SelectCareerMode", &SelectionManager::SelectCareerMode)
        .method("SelectFreeMode", &SelectionManager::SelectFreeMode);
}

}  // namespace menus
