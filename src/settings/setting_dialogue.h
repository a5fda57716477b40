#pragma once

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace platform {
class Toggle;
class Button;
class Slider;
class Label;
}  // namespace platform

namespace widgets {
class iButton;
}

namespace settings {

class Sounds;

// The settings dialogue: control scheme (tilt, buttons, steering wheel), graphics quality and the
// sound switch, plus the tilt's calibration and sensitivity. It opens by itself on the very first
// run; the control scheme is stored when it closes, the other choices at once.
class SettingDialogue final : public platform::Behaviour {
public:
    platform::Ref<platform::Object> dialogue;       // the dialogue panel
    platform::Ref<platform::Toggle> Tilt;           // control scheme: tilt
    platform::Ref<platform::Toggle> Buttons;        // control scheme: buttons
    platform::Ref<platform::Toggle> Steering;       // control scheme: steering wheel
    platform::Ref<platform::Toggle> lowQuality;     // quality low
    platform::Ref<platform::Toggle> mediumQuality;  // quality medium
    platform::Ref<platform::Toggle> highQuality;    // quality high
    platform::Ref<widgets::iButton> soundButton;    // the sound switch
    platform::Ref<Sounds> sounds;                   // applies a sound change at once
    platform::Ref<platform::Button> sButton;        // the button on `soundButton`'s object, found at start
    bool showOnFirstRun = true;                     // opens by itself on the very first run
    platform::Ref<platform::Slider> sensitivitySlider;  // tilt sensitivity in percent; may be empty
    platform::Ref<platform::Label> sensitivityText;     // the slider's value; may be empty
    platform::Ref<platform::Label> calibrationText;     // what the calibration says; may be empty
    platform::Ref<widgets::iButton> musicButton;        // the music switch; may be empty

    void ShowDialogue();
    void UpdateUI();
    void HideDialogue();
    void SetControls();
    void SelectTilt();
    void SelectButtons();
    void SelectSteering();
    void SetQualityLevel();
    void SelectLowQuality();
    void SelectMediumQuality();
    void SelectHighQuality();
    void QualityOn();
    void QualityOff();
    void SoundOnOff();
    void SoundOn();
    void SoundOff();
    // Music is off until the player first switches the sound on, which brings it on too.
    void MusicOnOff();
    void MusicOn();
    void MusicOff();
    // The device's attitude now becomes level for tilt steering (stored, and given to the vehicle).
    void CalibrateTilt();
    // The slider's value: tilt sensitivity in percent (stored, and given to the vehicle).
    void SetSensitivity(float percent);

    bool isShown() const;

    static platform::Reflect<SettingDialogue> reflect();

protected:
    void onStart() override;

private:
    void storeMusic(bool on);
    void showSensitivity(int32_t percent);
};

}  // namespace settings
