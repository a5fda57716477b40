/*
 * Runs a small level with its steering sets, settings dialogue and keyboard keys, and checks how
 * stored preferences and key taps act on it. A test usually writes its preferences and device
 * state first and then calls loadLevel(), because the scheme and the tilt values are taken up as
 * the level starts. Results are then read from the vehicle's input component, the active flags of
 * the sets and the pause state of the game manager. Changes made later through the dialogue are
 * expected to reach the running vehicle without another load.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/gameplay_fixture.h"
#include "platform/services/sdk_runtime.h"
#include "platform/ui/register_types.h"
#include "platform/vehicle/vehicle_input.h"
#include "platform/vehicle/vehicle_types.h"
#include "progress/keys.h"
#include "settings/keyboard_controls.h"
#include "settings/register_types.h"
#include "settings/set_controls.h"
#include "settings/setting_dialogue.h"
#include "settings/tilt_settings.h"
#include "widgets/register_types.h"

using platform::Key;
using platform::prefs;

namespace {

// The gameplay fixture plus the three control sets with their setter, the settings dialogue and
// the keys of a level.
class LevelControls : public nytest::GameplayScene {
protected:
    void SetUp() override {
        GameplayScene::SetUp();
        platform::registerUiTypes();
        platform::vehicle::registerVehicleTypes();
        widgets::registerWidgetsTypes();
        settings::registerSettingsTypes();
    }

    // Adds the control objects inside the load callback, so they are in place and wired before the
    // frame stepped at the end. The wheel set starts shown and the others hidden, which means a
    // test for tilt or buttons passes only if the setter really switched them. Every call replaces
    // the fixture's pointers.
    void loadLevel() {
        load([this](gameplay::GameManager& g) {
            platform::World& w = g.world();
            // Every vehicle gets the component, so input() finds one whichever vehicle the level
            // puts in play.
            for (auto& v : g.Vehicles) {
                v->addComponent<platform::vehicle::VehicleInput>();
            }
            platform::Object* pause = w.createObject("Pause Panel");
            pause->setActive(false);
            g.pauseDialogue = pause;
            platform::Object* controls = w.createObject("Controls");
            setter = controls->addComponent<settings::SetControls>();
            setter->gameManager = &g;
            wheelSet = w.createObject("Wheel Set", hud);
            tiltSet = w.createObject("Tilt Set", hud);
            tiltSet->setActive(false);
            buttonsSet = w.createObject("Buttons Set", hud);
            buttonsSet->setActive(false);
            setter->steeringControls = wheelSet;
            setter->tiltControls = tiltSet;
            setter->buttonControls = buttonsSet;
            noTiltNote = w.createObject("No Tilt Note", hud);
            noTiltNote->setActive(false);
            setter->noTiltNote = noTiltNote;
            platform::Object* dialogueRoot = w.createObject("Settings Dialogue");
            dialogue = dialogueRoot->addComponent<settings::SettingDialogue>();
            // No test here stores "ShowSettingDialogue" before loading. A dialogue that opened by
            // itself would take the first Escape, which the pause tests need for pausing.
            dialogue->showOnFirstRun = false;
            dialogue->dialogue = w.createObject("Dialogue", dialogueRoot);
            dialogue->dialogue->setActive(false);
            keys = w.createObjectWith<settings::KeyboardControls>("Keyboard Controls");
            keys->gameManager = &g;
            keys->uiManager = ui;
            keys->settingDialogue = dialogue;
        });
        step();
    }
    // Looks the component up through the current vehicle each time, so it stays right after a
    // second loadLevel(). It needs a loaded level.
    platform::vehicle::VehicleInput* input() const {
        return gm->vehicle->getComponent<platform::vehicle::VehicleInput>();
    }
    // Gives the press and the release a frame each, so that a second tap of the same key counts as
    // a new press. The pause tests rely on this when they tap one key twice.
    void tap(Key k) {
        world.input().press(k);
        step();
        world.input().release(k);
        step();
    }

    // Not owned here: these point into the level loaded last and are null until loadLevel() has
    // run.
    settings::SetControls* setter = nullptr;
    settings::SettingDialogue* dialogue = nullptr;
    settings::KeyboardControls* keys = nullptr;
    platform::Object* wheelSet = nullptr;
    platform::Object* tiltSet = nullptr;
    platform::Object* buttonsSet = nullptr;
    platform::Object* noTiltNote = nullptr;
};

// Only the exact names select a scheme. Lower-case "tilt" ends on the wheel with the accelerometer
// off, just as when nothing is stored.
TEST_F(LevelControls, TheStoredSchemeShowsItsSetAndSetsTheAccelerometer) {
    struct Case {
        const char* stored;  // null: nothing stored
        bool accelerometer, wheel, tilt, buttons;
    };
    const std::vector<Case> cases{
        {"Steering", false, true, false, false}, {"Tilt", true, false, true, false},
        {"Buttons", false, false, false, true},  {nullptr, false, true, false, false},
        {"", false, true, false, false},         {"tilt", false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "nothing stored");
        // Each case needs its own store: "Buttons" left over from the third case would show the
        // buttons in the fourth, which expects the wheel because nothing is stored.
        platform::setPrefs(world, nullptr);
        if (c.stored) {
            prefs(world).setString("Controls", c.stored);
        }
        loadLevel();
        EXPECT_EQ(input()->useAccelerometer, c.accelerometer);
        EXPECT_EQ(wheelSet->activeSelf(), c.wheel);
        EXPECT_EQ(tiltSet->activeSelf(), c.tilt);
        EXPECT_EQ(buttonsSet->activeSelf(), c.buttons);
    }
}

// A browser that refused its motion sensor gives no tilt: the tilt scheme's level is steered by the
// buttons, and a note says why.
TEST_F(LevelControls, WithoutATiltTheTiltSchemeFallsBackToTheButtons) {
    prefs(world).setString("Controls", "Tilt");
    world.input().setHasTilt(false);
    loadLevel();
    EXPECT_FALSE(input()->useAccelerometer);
    EXPECT_FALSE(tiltSet->activeSelf());
    EXPECT_TRUE(buttonsSet->activeSelf());
    EXPECT_TRUE(noTiltNote->activeSelf());
    EXPECT_EQ(prefs(world).getString("Controls"), "Tilt")
        << "the player's choice stays for a device with a tilt";

    // The preference is not written again. The second load finds the same "Tilt" and, with a
    // sensor present, shows the tilt set.
    world.input().setHasTilt(true);
    loadLevel();
    EXPECT_TRUE(input()->useAccelerometer);
    EXPECT_TRUE(tiltSet->activeSelf());
    EXPECT_FALSE(noTiltNote->activeSelf());
}

TEST_F(LevelControls, TheVehicleTakesTheStoredCalibrationAndSensitivity) {
    // A unit vector 30 degrees away from (0, 0, -1), since 0.5 is the sine and 0.866 the cosine of
    // 30 degrees. Sensitivity is stored as a whole percentage, so 150 becomes a factor of 1.5 and
    // 80 becomes 0.8.
    prefs(world).setString(progress::kTiltLevel, "0.5 0 -0.8660254");
    prefs(world).setInt(progress::kTiltSensitivity, 150);
    loadLevel();
    EXPECT_FLOAT_EQ(input()->tiltLevel.x, 0.5f);
    EXPECT_FLOAT_EQ(input()->tiltSensitivity, 1.5f);
    dialogue->SetSensitivity(80);
    EXPECT_FLOAT_EQ(input()->tiltSensitivity, 0.8f) << "at once, from the pause panel";
    world.input().setAcceleration({0, 0, -1});
    dialogue->CalibrateTilt();
    EXPECT_FLOAT_EQ(input()->tiltLevel.x, 0);
}

TEST_F(LevelControls, EscapeAndPPauseAndResume) {
    loadLevel();
    // Both keys run in one level, so P starts from the state Escape left behind. The second tap
    // also shows that keys are still handled while the time scale is 0.
    for (Key k : {Key::Escape, Key::P}) {
        SCOPED_TRACE(std::string(platform::keyName(k)));
        tap(k);
        EXPECT_TRUE(gm->gamePause);
        EXPECT_TRUE(gm->pauseDialogue->activeSelf());
        EXPECT_FLOAT_EQ(world.time().timeScale, 0);
        tap(k);
        EXPECT_FALSE(gm->gamePause);
        EXPECT_FALSE(gm->pauseDialogue->activeSelf());
        EXPECT_FLOAT_EQ(world.time().timeScale, 1);
    }
}

// Three Escapes in a row do three things: pause the game, close the dialogue while the pause
// stays, and resume.
TEST_F(LevelControls, EscapeClosesTheOpenSettingsDialogueFirst) {
    prefs(world).setString("Controls", "Steering");
    loadLevel();
    tap(Key::Escape);
    dialogue->ShowDialogue();
    tap(Key::Escape);
    EXPECT_FALSE(dialogue->dialogue->activeSelf());
    EXPECT_TRUE(gm->gamePause) << "still paused behind it";
    EXPECT_EQ(prefs(world).getInt("ShowSettingDialogue", 0), 1) << "closed through HideDialogue";
    tap(Key::Escape);
    EXPECT_FALSE(gm->gamePause);
}

TEST_F(LevelControls, RPutsTheVehicleOnTheResetPointWhilePlayingOnly) {
    loadLevel();
    auto* resets = gm->levelManager->getComponent<objectives::ResetManager>();
    ASSERT_TRUE(resets->currentResetPoint);
    platform::Vec3 point = resets->currentResetPoint->position();
    // Moves the vehicle well away first, so that landing exactly on the reset point can only come
    // from the key.
    gm->vehicle->setPosition({50, 1, 50});
    tap(Key::R);
    EXPECT_EQ(gm->vehicle->position(), point);
    gm->Pause();
    gm->vehicle->setPosition({50, 1, 50});
    tap(Key::R);
    EXPECT_FLOAT_EQ(gm->vehicle->position().x, 50) << "not behind the pause panel";
}

TEST_F(LevelControls, KeysDoNothingWhileAnAdIsOnScreenOrAfterTheLevelEnded) {
    loadLevel();
    auto& ads = world.system<platform::SdkRuntime>();
    ASSERT_TRUE(ads.showAd("test", false, false, [](platform::AdEnd) {}));
    tap(Key::Escape);
    EXPECT_FALSE(gm->gamePause);
    gm->vehicle->setPosition({50, 1, 50});
    tap(Key::R);
    EXPECT_FLOAT_EQ(gm->vehicle->position().x, 50);
    ASSERT_TRUE(platform::closeAd());
    // A frame passes after the ad closes and another after the level completes. The assert on
    // UpdatePause confirms that the manager has taken in the end of the level before Escape is
    // tried.
    step();
    gm->levelComplete = true;
    step();
    ASSERT_TRUE(gm->UpdatePause);
    tap(Key::Escape);
    EXPECT_FALSE(gm->gamePause);
    EXPECT_FALSE(gm->pauseDialogue->activeSelf());
}

}  // namespace
