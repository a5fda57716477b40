/*
 * Exercises the settings dialogue in a scene built by hand, then the tilt settings and the two
 * sound components in bare worlds. The preference store links the steps: the dialogue writes
 * choices to it, and reopening or reloading reads them back. The steering scheme is written only
 * on closing, while quality, sound, calibration and sensitivity are written at once. Loading the
 * scene again in the same world keeps the store, which is how the tests tell a first run from a
 * later one.
 */
#include "settings/setting_dialogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/register_types.h"
#include "platform/core/event.h"
#include "platform/core/world.h"
#include "platform/render/quality_settings.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/register_types.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "progress/keys.h"
#include "settings/register_types.h"
#include "settings/sound_settings.h"
#include "settings/sounds.h"
#include "settings/tilt_settings.h"
#include "widgets/i_button.h"
#include "widgets/register_types.h"

using platform::prefs;

namespace {

// A scene with the dialogue: its six toggles in two groups (steering and medium on, as the scene
// file builds them), the sound switch with its button, and the scene's sounds behind a listener.
class Dialogue : public ::testing::Test {
protected:
    void SetUp() override {
        platform::registerUiTypes();
        platform::registerAudioTypes();
        widgets::registerWidgetsTypes();
        settings::registerSettingsTypes();
        // Quality settings are static and outlive a test, so they are reset here. Index 1, medium,
        // matches the toggle the scene builds as on.
        platform::QualitySettings::setLevels({});
        platform::QualitySettings::setLevel(1);
        onSprite = std::make_shared<platform::Sprite>();
        offSprite = std::make_shared<platform::Sprite>();
        // Only registers the builder. The scene is made when load() asks for it, so a test can
        // still change showOnFirstRun or the preferences beforehand.
        world.registerScene("Selection", [this](platform::World& w, std::string&) {
            build(w);
            return true;
        });
    }

    // The group object must already carry its ToggleGroup, because it is looked up here. The
    // starting state is set without notification, so building a scene does not count as a player's
    // choice.
    platform::Toggle* toggle(platform::World& w, const char* name, platform::Object* group, bool on) {
        auto* t = w.createObjectWith<platform::Toggle>(name, group);
        t->setGroup(group->getComponent<platform::ToggleGroup>());
        t->setIsOnWithoutNotify(on);
        return t;
    }

    void build(platform::World& w) {
        platform::Object* root = w.createObject("Settings Dialogue");
        d = root->addComponent<settings::SettingDialogue>();
        d->showOnFirstRun = showOnFirstRun;
        panel = w.createObject("Dialogue", root);
        d->dialogue = panel;
        // Starts hidden, so a panel found open was opened by the dialogue itself.
        panel->setActive(false);
        platform::Object* controls = w.createObject("Controls", panel);
        controls->addComponent<platform::ToggleGroup>();
        d->Tilt = toggle(w, "Tilt", controls, false);
        d->Buttons = toggle(w, "Buttons", controls, false);
        d->Steering = toggle(w, "Steering", controls, true);
        platform::Object* quality = w.createObject("Quality", panel);
        quality->addComponent<platform::ToggleGroup>();
        d->lowQuality = toggle(w, "Low", quality, false);
        d->mediumQuality = toggle(w, "Medium", quality, true);
        d->highQuality = toggle(w, "High", quality, false);
        // Quality toggles act as soon as their value changes, and the listeners are added after
        // the starting states are set. The three steering toggles get no listener, since their
        // choice is read when the dialogue closes.
        for (auto* t : {d->lowQuality.get(), d->mediumQuality.get(), d->highQuality.get()}) {
            t->onValueChanged.addListener([this] { d->SetQualityLevel(); });
        }
        platform::Object* sound = w.createObject("Sound", panel);
        sound->addComponent<platform::Image>();
        soundButton = sound->addComponent<widgets::iButton>();
        soundButton->OnImage = onSprite;
        soundButton->OffImage = offSprite;
        sound->addComponent<platform::Button>();
        d->soundButton = soundButton;
        platform::Object* ears = w.createObject("Main Camera");
        listener = ears->addComponent<platform::AudioListener>();
        platform::Object* soundsRoot = w.createObject("Sounds");
        sounds = soundsRoot->addComponent<settings::Sounds>();
        sounds->audioListener = listener;
        // The music object is a child of the one holding the component, so switching it off leaves
        // the component's own object active.
        sounds->soundsObj = w.createObject("Music", soundsRoot);
        d->sounds = sounds;
        d->calibrationText = w.createObjectWith<platform::Label>("Calibration", panel);
    }

    // Builds a new scene and runs one frame of it, so the checks see the dialogue after it has
    // started. Pointers taken from an earlier scene must not be used after a second call, and
    // build() replaces the fixture's own.
    void load() {
        ASSERT_TRUE(world.loadSceneNow("Selection"));
        world.step(1.0f / 60);
    }
    // Returns "none" while the button has no state, which keeps a switch that was never set apart
    // from one that is "Off".
    std::string state() const { return soundButton->state.value_or("none"); }

    platform::World world;
    // Copied into the dialogue by build(), so a change takes effect only at the next load().
    bool showOnFirstRun = true;
    // These belong to the world and are null before the first load().
    settings::SettingDialogue* d = nullptr;
    platform::Object* panel = nullptr;
    widgets::iButton* soundButton = nullptr;
    platform::AudioListener* listener = nullptr;
    settings::Sounds* sounds = nullptr;
    std::shared_ptr<platform::Sprite> onSprite;
    std::shared_ptr<platform::Sprite> offSprite;
};

// With an empty store the dialogue opens by itself. Closing it records the flag, the scheme shown
// and its number, 2 for steering, even though the player touched nothing. The second load finds
// the flag and leaves the panel hidden.
TEST_F(Dialogue, AFreshInstallOpensItOnceShowingSteeringMediumAndSoundOff) {
    load();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(d->Steering->isOn());
    EXPECT_TRUE(d->mediumQuality->isOn());
    EXPECT_EQ(state(), "Off");
    EXPECT_EQ(soundButton->getComponent<platform::Image>()->sprite, offSprite);
    EXPECT_FALSE(listener->enabled()) << "a fresh install is silent";
    EXPECT_FALSE(sounds->soundsObj->activeSelf());
    EXPECT_EQ(platform::QualitySettings::level(), 1);

    d->HideDialogue();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(prefs(world).getInt("ShowSettingDialogue", 0), 1);
    EXPECT_EQ(prefs(world).getString("Controls", ""), "Steering");
    EXPECT_EQ(prefs(world).getInt("ControllerType", -1), 2);

    load();
    EXPECT_FALSE(panel->activeSelf()) << "never again by itself";
}

TEST_F(Dialogue, ClosedWithoutASchemeItStillNeverOpensAgain) {
    load();
    // Steering leaves its group before it is switched off, so the group has no say in the change
    // and the dialogue closes with no scheme chosen. No scheme is stored then, yet the flag that
    // stops it opening again is.
    d->Steering->setGroup(nullptr);
    d->Steering->setIsOnWithoutNotify(false);
    d->HideDialogue();
    EXPECT_FALSE(prefs(world).has("Controls"));
    load();
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(Dialogue, TheCopyInALevelNeverOpensByItself) {
    // Nothing is stored at this point, so this setting alone keeps the panel closed. Opening it by
    // a call still works.
    showOnFirstRun = false;
    load();
    EXPECT_FALSE(panel->activeSelf());
    d->ShowDialogue();
    EXPECT_TRUE(panel->activeSelf());
}

// The scheme is stored twice, as a name under "Controls" and as a number under "ControllerType": 0
// for buttons, 1 for tilt, 2 for steering.
TEST_F(Dialogue, TheSchemeIsStoredOnlyWhenTheDialogueCloses) {
    struct Case {
        const char* toggle;
        const char* stored;
        int type;
    };
    for (const Case& c :
         {Case{"Tilt", "Tilt", 1}, Case{"Buttons", "Buttons", 0}, Case{"Steering", "Steering", 2}}) {
        SCOPED_TRACE(c.toggle);
        platform::setPrefs(world, nullptr);
        // A known scheme is stored first, so that an early write of "Tilt" or "Buttons" would show
        // in the check made before closing. The flag keeps the dialogue closed until the test
        // opens it.
        prefs(world).setString("Controls", "Steering");
        prefs(world).setInt("ShowSettingDialogue", 1);
        load();
        d->ShowDialogue();
        // One side is made a std::string so that the text is compared. Two plain char pointers
        // would compare addresses.
        platform::Toggle* t = c.toggle == std::string("Tilt")      ? d->Tilt.get()
                              : c.toggle == std::string("Buttons") ? d->Buttons.get()
                                                                   : d->Steering.get();
        // Pressing Steering, which is already on, must leave it on, as the next check requires for
        // every case.
        t->Press();
        EXPECT_TRUE(t->isOn());
        EXPECT_EQ(prefs(world).getString("Controls", ""), "Steering") << "not yet";
        d->HideDialogue();
        EXPECT_EQ(prefs(world).getString("Controls", ""), c.stored);
        EXPECT_EQ(prefs(world).getInt("ControllerType", -1), c.type);
    }
}

// Two separate keys are in play. The three named selections write only "QualityLevel", while
// QualityOn and QualityOff write only "Quality", as 1 or 0, and switch the engine to index 2 or 3.
TEST_F(Dialogue, EachQualitySelectionStoresItsNameAndSwitchesTheEngine) {
    struct Case {
        const char* name;
        const char* operation;  // as the scene binds it
        const char* stored;     // under "QualityLevel"; null: unchanged
        int quality;            // under "Quality"; -1: unchanged
        int index;
    };
    const std::vector<Case> cases{
        {"low", "SelectLowQuality", "Low", -1, 0},    {"medium", "SelectMediumQuality", "Medium", -1, 1},
        {"high", "SelectHighQuality", "High", -1, 2}, {"quality on", "QualityOn", nullptr, 1, 2},
        {"quality off", "QualityOff", nullptr, 0, 3},
    };
    load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the store and the engine level go back to their start for each case. Otherwise
        // "High" from the third case would still be stored when "quality on" expects no name.
        platform::setPrefs(world, nullptr);
        platform::QualitySettings::setLevel(1);
        // Called by its name, as a scene binding does, so the names in the table must match the
        // registered operations.
        ASSERT_TRUE(platform::callMethod(*d, c.operation, {}));
        EXPECT_EQ(platform::QualitySettings::level(), c.index);
        EXPECT_EQ(prefs(world).getString("QualityLevel", "none"), c.stored ? c.stored : "none");
        EXPECT_EQ(prefs(world).getInt("Quality", -1), c.quality);
    }
}

TEST_F(Dialogue, TouchingAQualityToggleSwitchesAtOnceAndReopeningShowsIt) {
    load();
    d->highQuality->Press();
    EXPECT_EQ(platform::QualitySettings::level(), 2);
    EXPECT_EQ(prefs(world).getString("QualityLevel", ""), "High");
    d->HideDialogue();
    // Puts the toggles out of step with the stored "High" without notifying, so no quality change
    // runs. Reopening can then show High only by reading the stored choice.
    d->highQuality->setIsOnWithoutNotify(false);
    d->mediumQuality->setIsOnWithoutNotify(true);
    d->ShowDialogue();
    EXPECT_TRUE(d->highQuality->isOn());
    EXPECT_FALSE(d->mediumQuality->isOn());
}

TEST_F(Dialogue, TheSoundButtonSwitchesTheStoredChoiceTheSpriteAndTheListener) {
    load();
    platform::Button* button = soundButton->getComponent<platform::Button>();
    // The scene assigns only the iButton, so the dialogue must have found the Button on the same
    // object by itself and bound its press.
    ASSERT_EQ(d->sButton.get(), button);
    button->Press();
    EXPECT_EQ(prefs(world).getInt("Sound", -1), 1);
    EXPECT_EQ(state(), "On");
    EXPECT_EQ(soundButton->getComponent<platform::Image>()->sprite, onSprite);
    EXPECT_TRUE(listener->enabled());
    EXPECT_TRUE(sounds->soundsObj->activeSelf());
    button->Press();
    EXPECT_EQ(prefs(world).getInt("Sound", -1), 0);
    EXPECT_EQ(state(), "Off");
    EXPECT_FALSE(listener->enabled());
    EXPECT_FALSE(sounds->soundsObj->activeSelf());
}

// Music is off until the player first switches the sound on, which brings it on with it; from then
// the music switch alone decides, and the scene's music follows at once.
TEST_F(Dialogue, TheFirstSoundOnBringsTheMusicWhichItsOwnSwitchThenKeeps) {
    load();
    platform::Object* musicObject = world.createObject("Music Switch", panel);
    musicObject->addComponent<platform::Image>();
    auto* musicSwitch = musicObject->addComponent<widgets::iButton>();
    d->musicButton = musicSwitch;
    auto* settingsOfScene = world.createObjectWith<settings::SoundSettings>("Sound Settings");
    auto* track = world.createObjectWith<platform::AudioSource>("Track");
    settingsOfScene->backgrondSound = track;
    // Applied by hand, because no frame is stepped after this component is created. With nothing
    // stored under "Music" the track goes off.
    settingsOfScene->SetMusic();
    EXPECT_FALSE(track->enabled()) << "no music on a first run";

    d->SoundOn();
    EXPECT_EQ(prefs(world).getInt("Music", -1), 1);
    EXPECT_EQ(musicSwitch->state, "On");
    EXPECT_TRUE(track->enabled());

    d->MusicOnOff();
    EXPECT_EQ(prefs(world).getInt("Music", -1), 0);
    EXPECT_EQ(musicSwitch->state, "Off");
    EXPECT_FALSE(track->enabled());
    // "Music" now holds a stored 0 instead of being absent, so turning the sound off and on again
    // must not count as a first time.
    d->SoundOff();
    d->SoundOn();
    EXPECT_EQ(prefs(world).getInt("Music", -1), 0) << "a later sound-on keeps the player's music choice";
    EXPECT_FALSE(track->enabled());
}

// Unknown names are ignored and not mapped to a default: the dialogue opens with the toggles as
// they were.
TEST_F(Dialogue, StoredStringsOutsideTheListsTurnNoToggleOn) {
    prefs(world).setString("Controls", "Joystick");
    prefs(world).setString("QualityLevel", "Ultra");
    load();
    d->ShowDialogue();
    EXPECT_TRUE(d->Steering->isOn()) << "as the scene built it";
    EXPECT_TRUE(d->mediumQuality->isOn());
}

TEST_F(Dialogue, CalibrationAndSensitivityAreStored) {
    load();
    // This reading is about 0.996 long, and it is stored as read, without being scaled to length
    // 1.
    world.input().setAcceleration({-0.3f, 0, -0.95f});
    d->CalibrateTilt();
    platform::Vec3 level = settings::TiltSettings::storedLevel(prefs(world));
    EXPECT_FLOAT_EQ(level.x, -0.3f);
    EXPECT_FLOAT_EQ(level.z, -0.95f);
    EXPECT_EQ(d->calibrationText->text, "Calibrated");
    // A zero reading has no direction to calibrate to, so the level stored before it stays.
    world.input().setAcceleration({0, 0, 0});
    d->CalibrateTilt();
    EXPECT_FLOAT_EQ(settings::TiltSettings::storedLevel(prefs(world)).x, -0.3f)
        << "a reading without length is refused";
    // Rounded to the nearest whole percentage, 150, where cutting off the fraction would give 149.
    // A value beyond the range, such as 1000 below, is stored as the maximum.
    d->SetSensitivity(149.6f);
    EXPECT_EQ(settings::TiltSettings::storedSensitivity(prefs(world)), 150);
    d->SetSensitivity(1000);
    EXPECT_EQ(prefs(world).getInt(progress::kTiltSensitivity, 0), settings::TiltSettings::kMaxSensitivity);
}

// A stored level must be exactly three finite numbers with some length and nothing after them. One
// bad part rejects the whole text: "0.1 0 -1x" gives (0, 0, -1), not a level that keeps the 0.1.
TEST(TiltSettings, UnreadableStoredValuesGiveTheDefaults) {
    platform::World world;
    for (const char* text : {"", "1 2", "a b c", "0 0 0", "1 2 3 4", "nan 0 -1", "0.1 0 -1x"}) {
        SCOPED_TRACE(text);
        prefs(world).setString(progress::kTiltLevel, text);
        platform::Vec3 level = settings::TiltSettings::storedLevel(prefs(world));
        EXPECT_EQ(level, (platform::Vec3{0, 0, -1}));
    }
    // A readable level comes back unchanged even though it is only about 0.976 long. A sensitivity
    // below the range is raised to the minimum when read.
    prefs(world).setString(progress::kTiltLevel, "0.25 -0.5 -0.8");
    EXPECT_EQ(settings::TiltSettings::storedLevel(prefs(world)), (platform::Vec3{0.25f, -0.5f, -0.8f}));
    prefs(world).setInt(progress::kTiltSensitivity, -7);
    EXPECT_EQ(settings::TiltSettings::storedSensitivity(prefs(world)),
              settings::TiltSettings::kMinSensitivity);
}

// The two components read the same stored number differently. For 2 or -1, Sounds stays off while
// SoundSettings switches its listener and music on; for 0, 1 or nothing stored they agree.
TEST(SoundSwitches, SoundsOnlyFor1AndSoundSettingsForAnyNonZeroValue) {
    platform::registerAudioTypes();
    settings::registerSettingsTypes();
    struct Case {
        const char* name;
        bool stored;
        int value;
        bool sounds;
        bool soundSettings;
    };
    const std::vector<Case> cases{
        {"nothing stored", false, 0, false, false},
        {"0", true, 0, false, false},
        {"1", true, 1, true, true},
        {"2", true, 2, false, true},
        {"-1", true, -1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case starts with nothing stored. The values are written before the
        // components exist, so they are there when the first frame runs.
        platform::World w;
        if (c.stored) {
            prefs(w).setInt("Sound", c.value);
            prefs(w).setInt("Music", c.value);
        }
        // Each component gets its own listener, A or B, so neither can overwrite the result of the
        // other.
        auto* a = w.createObjectWith<platform::AudioListener>("A");
        auto* sounds = w.createObjectWith<settings::Sounds>("Sounds");
        sounds->audioListener = a;
        sounds->soundsObj = w.createObject("Music", &sounds->object());
        auto* b = w.createObjectWith<platform::AudioListener>("B");
        auto* music = w.createObjectWith<platform::AudioSource>("Background");
        auto* soundSettings = w.createObjectWith<settings::SoundSettings>("SoundSettings");
        soundSettings->audioListener = b;
        soundSettings->backgrondSound = music;
        // Makes the component apply the stored choices by itself as the world runs. The test after
        // this one covers leaving it unset.
        soundSettings->autoSet = true;
        w.step(1.0f / 60);
        EXPECT_EQ(a->enabled(), c.sounds);
        EXPECT_EQ(sounds->soundsObj->activeSelf(), c.sounds);
        EXPECT_EQ(b->enabled(), c.soundSettings);
        EXPECT_EQ(music->enabled(), c.soundSettings);
    }
}

// Nothing is stored, which with autoSet would switch the listener off, as in the first row of the
// table above. A listener still enabled after a frame therefore shows that the component did not
// touch it.
TEST(SoundSwitches, WithoutAutoSetSoundSettingsLeavesTheSceneAlone) {
    platform::registerAudioTypes();
    settings::registerSettingsTypes();
    platform::World w;
    auto* a = w.createObjectWith<platform::AudioListener>("A");
    auto* soundSettings = w.createObjectWith<settings::SoundSettings>("SoundSettings");
    soundSettings->audioListener = a;
    w.step(1.0f / 60);
    EXPECT_TRUE(a->enabled());
}

}  // namespace
