/*
 * Applies the stored control choices once, as a level starts. The tilt level and sensitivity go to
 * the vehicle's input first, whatever the scheme; then the scheme decides which on-screen set is
 * shown and whether the input uses the accelerometer.
 */
#include "settings/set_controls.h"

#include <string>

#include "gameplay/game_manager.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/store/prefs.h"
#include "platform/vehicle/vehicle_input.h"
#include "progress/keys.h"
#include "progress/progress.h"
#include "settings/tilt_settings.h"

namespace settings {
namespace {

void show(const platform::Ref<platform::Object>& set, bool shown) {
    if (set) {
        set->setActive(shown);
    }
}

}  // namespace

void SetControls::onStart() {
    platform::vehicle::VehicleInput* input = nullptr;
    // Without a manager or vehicle the input stays null, and the on-screen sets are still
    // switched.
    if (gameManager && gameManager->vehicle) {
        input = gameManager->vehicle->getComponent<platform::vehicle::VehicleInput>();
    }
    if (input) {
        TiltSettings::applyTo(platform::prefs(world()), *input);
    }
    using Controls = progress::Progress::Controls;
    const Controls scheme = progress::Progress(world()).controls();
    bool steering = scheme == Controls::Steering;
    bool tilt = scheme == Controls::Tilt;
    bool buttons = scheme == Controls::Buttons;
    if (!steering && !tilt && !buttons) {
        return;  // never chosen (or unknown): the scene's own set-up stays
    }
    // The fallback changes only these locals, before they are used, so the input and the three
    // sets agree. The stored scheme stays tilt and is tried again at the next start.
    if (tilt && !world().input().hasTilt()) {
        platform::log::warn("settings", "no tilt on this device: the buttons steer this level");
        tilt = false;
        buttons = true;
        show(noTiltNote, true);
    }
    if (input) {
        input->useAccelerometer = tilt;
    }
    // Exactly one flag is true here, so the two other sets are hidden even if the scene had them
    // visible.
    show(steeringControls, steering);
    show(tiltControls, tilt);
    show(buttonControls, buttons);
}

platform::Reflect<SetControls> SetControls::reflect() {
    return platform::Reflect<SetControls>("SetControls")
        .field("gameManager", &SetControls::gameManager)
        .field("steeringControls", &SetControls::steeringControls)
        .field("tiltControls", &SetControls::tiltControls)
        .field("buttonControls", &SetControls::buttonControls)
        .field("noTiltNote", &SetControls::noTiltNote);
}

}  // namespace settings
