/*
 * Reads the stored weather name each time the screen is enabled, shows it on the toggles, and
 * writes the player's pick back to the preferences. Toggles and names are paired purely by
 * position, so both toggle lists and the name table must keep the same order.
 */
#include "menus/weather_selection.h"

#include "menus/toggles.h"
#include "platform/store/prefs.h"
#include "progress/keys.h"

namespace menus {

namespace {

// SelectWeather also relies on night being at index 1.
constexpr const char* kWeathers[] = {progress::kDay, progress::kNight, progress::kRain};

}  // namespace

void WeatherSelection::onEnable() {
    weather = platform::prefs(world()).getString(progress::kWeatherMode, progress::kDay);
    UpdateUI();
}

void WeatherSelection::UpdateUI() {
    showChoice({dayToggle, nightToggle, rainToggle}, indexOf(kWeathers, weather));
}

// Leaves the `weather` field as it was; the next onEnable reads the new value from the
// preferences.
void WeatherSelection::SelectWeather() {
    int first = firstOn({dayToggle, nightToggle, rainToggle});
    if (first < 0) {
        return;
    }
    platform::prefs(world()).setString(progress::kWeatherMode, kWeathers[first]);
    // The gameplay scene's look: the night sky and lights for a night drive, the day's for the rest.
    platform::prefs(world()).setString(progress::kMode, first == 1 ? progress::kNight : progress::kDay);
}

platform::Reflect<WeatherSelection> WeatherSelection::reflect() {
    return platform::Reflect<WeatherSelection>("WeatherSelection")
        .field("dayToggle", &WeatherSelection::dayToggle)
        .field("nightToggle", &WeatherSelection::nightToggle)
        .field("rainToggle", &WeatherSelection::rainToggle)
        .field("weather", &WeatherSelection::weather)
        .method("UpdateUI", &WeatherSelection::UpdateUI)
        .method("SelectWeather", &WeatherSelection::SelectWeather);
}

}  // namespace menus
