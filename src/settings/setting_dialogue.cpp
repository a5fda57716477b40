/*
 * Moves the player's choices between the preference store and the widgets of the settings panel.
 * UpdateUI copies the store into the widgets whenever the dialogue is shown; the handlers go the
 * other way, writing the store first and then telling the sound, music or vehicle code, which
 * reads its values back from there. The control scheme is the exception: its toggles are read when
 * HideDialogue calls SetControls. The sound and music buttons get their click listeners at start.
 */
#include "settings/setting_dialogue.h"

#include <cmath>
#include <string>

#include "platform/core/object.h"
#include "platform/render/quality_settings.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "progress/keys.h"
#include "progress/progress.h"
#include "settings/sound_settings.h"
#include "settings/sounds.h"
#include "settings/tilt_settings.h"
#include "widgets/i_button.h"

namespace settings {
namespace {

// A toggle that was not assigned counts as off, so the chains that use this pass over it and go on
// to the next choice.
bool on(const platform::Ref<platform::Toggle>& t) {
    return t && t->isOn();
}

void turnOn(const platform::Ref<platform::Toggle>& t) {
    if (t) {
        t->setIsOn(true);
    }
}

// The switch and the engine's level are one choice: stored together, so a kill cannot leave them
// apart; the switch to the level then finds it stored.
void storeQuality(platform::Prefs& store, const char* key, platform::Prefs::Value value, std::int32_t level) {
    store.setAll({{key, std::move(value)}, {platform::QualitySettings::kStoredKey, level}});
    platform::QualitySettings::setLevel(level);
}

}  // namespace

void SettingDialogue::onStart() {
    platform::Prefs& prefs = platform::prefs(world());
    // Both conditions must hold: no scheme stored and the flag still 0. SetControls sets the flag
    // to 1 on closing, so the dialogue does not open by itself again even if no scheme was chosen.
    if (showOnFirstRun && progress::Progress(prefs).controls() == progress::Progress::Controls::Unset &&
        prefs.getInt(progress::kShowSettingDialogue, 0) == 0) {
        ShowDialogue();
    }
    if (soundButton) {
        sButton = soundButton->object().getComponent<platform::Button>();
        if (sButton) {
            // The listener captures a Ref and tests it on each click instead of using a raw
            // pointer to this dialogue.
            platform::Ref<SettingDialogue> self(this);
            sButton->onClick.addListener([self] {
                if (self) {
                    self->SoundOnOff();
                }
            });
        }
    }
    if (auto* button = musicButton ? musicButton->object().getComponent<platform::Button>() : nullptr) {
        platform::Ref<SettingDialogue> self(this);
        button->onClick.addListener([self] {
            if (self) {
                self->MusicOnOff();
            }
        });
    }
}

// Asks for the state in the hierarchy, so a panel that is active itself but sits under an inactive
// parent does not count as shown.
bool SettingDialogue::isShown() const {
    return dialogue && dialogue->activeInHierarchy();
}

void SettingDialogue::ShowDialogue() {
    if (dialogue) {
        dialogue->setActive(true);
    }
    UpdateUI();
}

void SettingDialogue::UpdateUI() {
    platform::Prefs& prefs = platform::prefs(world());
    using Controls = progress::Progress::Controls;
    const Controls controls = progress::Progress(prefs).controls();
    // An unset scheme is displayed as steering, so a player who closes the dialogue without
    // touching the toggles can end up with steering stored by SetControls.
    if (controls == Controls::Unset || controls == Controls::Steering) {
        turnOn(Steering);
    } else if (controls == Controls::Tilt) {
        turnOn(Tilt);
    } else if (controls == Controls::Buttons) {
        turnOn(Buttons);
    }
    // With nothing stored medium is displayed; a text that matches none of the three names leaves
    // the quality toggles as they are.
    std::string quality = prefs.getString(progress::kQualityLevel, progress::kMedium);
    if (quality == progress::kLow) {
        turnOn(lowQuality);
    } else if (quality == progress::kMedium) {
        turnOn(mediumQuality);
    } else if (quality == progress::kHigh) {
        turnOn(highQuality);
    }
    if (soundButton) {
        // Sound is on only for a stored 1, the same test as in SoundOnOff, while music below is on
        // for any value but 0.
        prefs.getInt(progress::kSound, 0) == 1 ? soundButton->SetOnState() : soundButton->SetOffState();
    }
    if (musicButton) {
        prefs.getInt(progress::kMusic, 0) != 0 ? musicButton->SetOnState() : musicButton->SetOffState();
    }
    int32_t percent = TiltSettings::storedSensitivity(platform::prefs(world()));
    if (sensitivitySlider) {
        // Set without notifying, so that merely displaying the stored value does not run the
        // slider's change handlers.
        sensitivitySlider->setValueWithoutNotify(static_cast<float>(percent));
    }
    showSensitivity(percent);
    if (calibrationText) {
        calibrationText->text = prefs.has(progress::kTiltLevel) ? "Calibrated" : "Hold the phone as you play";
    }
}

// Closing is what commits the control scheme, so a caller that hides the panel object directly
// would lose the player's choice.
void SettingDialogue::HideDialogue() {
    SetControls();
    if (dialogue) {
        dialogue->setActive(false);
    }
}

// The first toggle found on wins, in the order tilt, buttons, steering. With none on the stored
// scheme stays, but the flag that stops the dialogue from opening by itself is still written.
void SettingDialogue::SetControls() {
    if (on(Tilt)) {
        SelectTilt();
    } else if (on(Buttons)) {
        SelectButtons();
    } else if (on(Steering)) {
        SelectSteering();
    }
    platform::prefs(world()).setInt(progress::kShowSettingDialogue, 1);
}

void SettingDialogue::SelectTilt() {
    progress::Progress(world()).setControls(progress::Progress::Controls::Tilt);
}

void SettingDialogue::SelectButtons() {
    progress::Progress(world()).setControls(progress::Progress::Controls::Buttons);
}

void SettingDialogue::SelectSteering() {
    progress::Progress(world()).setControls(progress::Progress::Controls::Steering);
}

// Stores and applies whichever quality toggle is on, low before medium before high; with none on
// nothing changes.
void SettingDialogue::SetQualityLevel() {
    if (on(lowQuality)) {
        SelectLowQuality();
    } else if (on(mediumQuality)) {
        SelectMediumQuality();
    } else if (on(highQuality)) {
        SelectHighQuality();
    }
}

// The three choices map to engine levels 0, 1 and 2. The name stored with the level is what
// UpdateUI compares to pick the toggle, so the two must be changed together.
void SettingDialogue::SelectLowQuality() {
    storeQuality(platform::prefs(world()), progress::kQualityLevel, std::string(progress::kLow), 0);
}

void SettingDialogue::SelectMediumQuality() {
    storeQuality(platform::prefs(world()), progress::kQualityLevel, std::string(progress::kMedium), 1);
}

void SettingDialogue::SelectHighQuality() {
    storeQuality(platform::prefs(world()), progress::kQualityLevel, std::string(progress::kHigh), 2);
}

// This switch has its own key, apart from the low, medium and high choice, but sets the same
// engine level as SelectHighQuality.
void SettingDialogue::QualityOn() {
    storeQuality(platform::prefs(world()), progress::kQuality, 1, 2);
}

void SettingDialogue::QualityOff() {
    storeQuality(platform::prefs(world()), progress::kQuality, 0, 3);
}

// Decides by the stored value and not by the button's look. A missing value reads as 0, so the
// first press switches the sound on.
void SettingDialogue::SoundOnOff() {
    if (platform::prefs(world()).getInt(progress::kSound, 0) == 1) {
        SoundOff();
    } else {
        SoundOn();
    }
}

void SettingDialogue::SoundOn() {
    platform::prefs(world()).setInt(progress::kSound, 1);
    // Tests whether the key exists, not its value: music comes on with the first sound, but a
    // player who stored 0 for it keeps it off when the sound is switched on later.
    if (!platform::prefs(world()).has(progress::kMusic)) {
        storeMusic(true);
    }
    if (soundButton) {
        soundButton->SetOnState();
    }
    // Comes after the write above, because SetAudioListener takes the choice from the store.
    if (sounds) {
        sounds->SetAudioListener();
    }
}

// Leaves the music choice alone, so switching the sound on again brings back what the player had.
void SettingDialogue::SoundOff() {
    platform::prefs(world()).setInt(progress::kSound, 0);
    if (soundButton) {
        soundButton->SetOffState();
    }
    if (sounds) {
        sounds->SetAudioListener();
    }
}

void SettingDialogue::MusicOnOff() {
    // A stored 0 or no value at all turns the music on; any other value turns it off.
    storeMusic(platform::prefs(world()).getInt(progress::kMusic, 0) == 0);
}

void SettingDialogue::MusicOn() {
    storeMusic(true);
}

void SettingDialogue::MusicOff() {
    storeMusic(false);
}

// The one path for music changes: MusicOnOff, MusicOn, MusicOff and the first SoundOn end here, so
// store, button and playing music stay in step.
void SettingDialogue::storeMusic(bool on) {
    platform::prefs(world()).setInt(progress::kMusic, on ? 1 : 0);
    if (musicButton) {
        on ? musicButton->SetOnState() : musicButton->SetOffState();
    }
    // The scene's music plays or stops at once.
    for (auto* settings : world().findAll<SoundSettings>(true)) {
        // SetMusic reads the value stored above, so the write has to come before this loop.
        settings->SetMusic();
    }
}

// A refused reading leaves the stored level and the vehicles as they were, and only the text
// reports it.
void SettingDialogue::CalibrateTilt() {
    bool done = TiltSettings::storeLevel(platform::prefs(world()), world().input().acceleration());
    if (done) {
        TiltSettings::applyToVehicles(world());
    }
    if (calibrationText) {
        calibrationText->text = done ? "Calibrated" : "No tilt reading";
    }
}

// A value that is not finite becomes the default of 100; others are rounded, then clamped by
// storeSensitivity. The label shows what is read back, so 104.6 gives 105 % and 230 gives 200 %.
void SettingDialogue::SetSensitivity(float percent) {
    int32_t whole =
        std::isfinite(percent) ? platform::math::roundToInt(percent) : TiltSettings::kDefaultSensitivity;
    TiltSettings::storeSensitivity(platform::prefs(world()), whole);
    TiltSettings::applyToVehicles(world());
    showSensitivity(TiltSettings::storedSensitivity(platform::prefs(world())));
}

void SettingDialogue::showSensitivity(int32_t percent) {
    if (sensitivityText) {
        sensitivityText->text = std::to_string(percent) + " %";
    }
}

// Fields and methods are registered under strings, so renaming a member in the class does not
// change the name it is looked up by.
platform::Reflect<SettingDialogue> SettingDialogue::reflect() {
    return platform::Reflect<SettingDialogue>("SettingDialogue")
        .field("dialogue", &SettingDialogue::dialogue)
        .field("Tilt", &SettingDialogue::Tilt)
        .field("Buttons", &SettingDialogue::Buttons)
        .field("Steering", &SettingDialogue::Steering)
        .field("lowQuality", &SettingDialogue::lowQuality)
        .field("mediumQuality", &SettingDialogue::mediumQuality)
        .field("highQuality", &SettingDialogue::highQuality)
        .field("soundButton", &SettingDialogue::soundButton)
        .field("sounds", &SettingDialogue::sounds)
        .field("sButton", &SettingDialogue::sButton)
        .field("showOnFirstRun", &SettingDialogue::showOnFirstRun)
        .field("sensitivitySlider", &SettingDialogue::sensitivitySlider)
        .field("sensitivityText", &SettingDialogue::sensitivityText)
        .field("calibrationText", &SettingDialogue::calibrationText)
        .field("musicButton", &SettingDialogue::musicButton)
        .method("ShowDialogue", &SettingDialogue::ShowDialogue)
        .method("UpdateUI", &SettingDialogue::UpdateUI)
        .method("HideDialogue", &SettingDialogue::HideDialogue)
        .method("SetControls", &SettingDialogue::SetControls)
        .method("SelectTilt", &SettingDialogue::SelectTilt)
        .method("SelectButtons", &SettingDialogue::SelectButtons)
        .method("SelectSteering", &SettingDialogue::SelectSteering)
        .method("SetQualityLevel", &SettingDialogue::SetQualityLevel)
        .method("SelectLowQuality", &SettingDialogue::SelectLowQuality)
        .method("SelectMediumQuality", &SettingDialogue::SelectMediumQuality)
        .method("SelectHighQuality", &SettingDialogue::SelectHighQuality)
        .method("QualityOn", &SettingDialogue::QualityOn)
        .method("QualityOff", &SettingDialogue::QualityOff)
        .method("SoundOnOff", &SettingDialogue::SoundOnOff)
        .method("SoundOn", &SettingDialogue::SoundOn)
        .method("SoundOff", &SettingDialogue::SoundOff)
        .method("MusicOnOff", &SettingDialogue::MusicOnOff)
        .method("MusicOn", &SettingDialogue::MusicOn)
        .method("MusicOff", &SettingDialogue::MusicOff)
        .method("CalibrateTilt", &SettingDialogue::CalibrateTilt)
        .method("SetSensitivity", &SettingDialogue::SetSensitivity);
}

}  // namespace settings
