/*
 * Keeps the player's environment choice in the prefs and mirrors it in four toggles. Enabling the
 * screen reads the stored name and passes its position to the toggles; SelectEnvironment goes the
 * other way, from the first toggle that is on to the store. Both directions use positions in one
 * name table, so the table and both toggle lists must keep the same order.
 */
#include "menus/environment_selection.h"

#include "menus/toggles.h"
#include "platform/core/log.h"
#include "platform/store/prefs.h"
#include "progress/keys.h"

namespace menus {

namespace {

constexpr const char* kEnvironments[] = {"Desert", "City", "Rural", "Forest"};

}  // namespace

void EnvironmentSelection::onEnable() {
    environment = platform::prefs(world()).getString(progress::kEnvironmentMode, "Desert");
    UpdateUI();
    platform::log::game("Set UI");
}

void EnvironmentSelection::UpdateUI() {
    showChoice({desertToggle, cityToggle, villageToggle, forestToggle}, indexOf(kEnvironments, environment));
}

void EnvironmentSelection::SelectEnvironment() {
    int first = firstOn({desertToggle, cityToggle, villageToggle, forestToggle});
    if (first >= 0) {
        // With only villageToggle on, first is 2 and "Rural" is stored; `environment` keeps its
        // old value until the next onEnable.
        platform::prefs(world()).setString(progress::kEnvironmentMode, kEnvironments[first]);
    }
}

platform::Reflect<EnvironmentSelection> EnvironmentSelection::reflect() {
    return platform::Reflect<EnvironmentSelection>("EnvironmentSelection")
        .field("desertToggle", &EnvironmentSelection::desertToggle)
        .field("cityToggle", &EnvironmentSelection::cityToggle)
        .field("villageToggle", &EnvironmentSelection::villageToggle)
        .field("forestToggle", &EnvironmentSelection::forestToggle)
        .field("environment", &EnvironmentSelection::environment)
        .method("UpdateUI", &EnvironmentSelection::UpdateUI)
        .method("SelectEnvironment", &EnvironmentSelection::SelectEnvironment);
}

}  // namespace menus
