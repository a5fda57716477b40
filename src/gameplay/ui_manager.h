#pragma once

#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace platform {
class Label;
class Image;
class Button;
namespace vehicle {
class VehicleRoot;
class VehicleEngine;
}  // namespace vehicle
}  // namespace platform

namespace objectives {
class TaskManager;
}

namespace gameplay {

class Car;
class GameManager;

// The in-level HUD: time, health, checkpoints, stunt score, boost bar, the reset button and the
// level's task list.
class UiManager final : public platform::Behaviour {
public:
    platform::Ref<platform::Label> timeText;           // minutes:seconds left
    platform::Ref<platform::Label> currentHealthText;  // current health
    platform::Ref<platform::Label> totalHealthText;    // scene text
    platform::Ref<platform::Label> earningText;        // scene text
    platform::Ref<platform::Label> scoreText;          // stunt score; may be empty
    platform::Ref<platform::Label> checkPointText;     // collected/total checkpoints
    platform::Ref<platform::Image> boostImageFiller;   // boost bar; may be empty
    platform::Ref<platform::Button> resetButton;       // may be empty
    platform::Ref<Car> car;                            // the player's vehicle's Car
    platform::Ref<platform::Object> taskPanel;         // shown when the level has a task list
    platform::Ref<platform::Label> taskText;           // the level's tasks, one a line
    platform::Ref<objectives::TaskManager>
        taskManager;                            // the level's task list, found before the first frame
    platform::Ref<platform::Object> coinPanel;  // shown when the level has coins
    platform::Ref<platform::Label> coinText;    // coins picked up of the level's coins; a pick-up
                                                // pulses the panel and plays its sound

    // Puts the vehicle on the level's current reset point, keeping its velocity.
    void ResetCar();
    void UpDateUI() {}

    static platform::Reflect<UiManager> reflect();

protected:
    void onStart() override;
    void onLateFrame() override;

private:
    int32_t coins_ = 0;      // the level's coins, counted at its start
    int32_t pickedUp_ = -1;  // the count the HUD shows
};

// A second boost bar of the HUD.
class CarStats final : public platform::Behaviour {
public:
    platform::Ref<GameManager> gameManager;                  // set in the scene
    platform::Ref<platform::Image> boostImageFiller;         // the bar
    platform::Ref<platform::vehicle::VehicleRoot> vp;        // found before the first frame
    platform::Ref<platform::vehicle::VehicleEngine> engine;  // found before the first frame

    static platform::Reflect<CarStats> reflect();

protected:
    void onStart() override;
    void onLateFrame() override;
};

// A development switch: overwrites a few stored choices when its scene is created.
class TestMode final : public platform::Behaviour {
public:
    bool testMode = false;  // set in the scene

    static platform::Reflect<TestMode> reflect();

protected:
    void onCreate() override;
};

// The boost bar's fill: current ÷ maximum boost, or nothing while the maximum is 0 or less.
void fillBoostBar(platform::Image* bar, const platform::vehicle::VehicleEngine* engine);

}  // namespace gameplay
