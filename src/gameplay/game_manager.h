#pragma once

#include <string>
#include <vector>

#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "session/level_session.h"

namespace gameplay {

class LevelManager;
class UiManager;

// The panel that shows a level's result, which the game manager opens when the level ends; the
// result dialogue takes this role.
class ResultPanel : public platform::Behaviour {
public:
    virtual void ShowDialogue(LevelManager* levelManager) = 0;

    static platform::Reflect<ResultPanel> reflect();
};

// The one controller of a level: starts the stored level with the stored vehicle, counts the time
// down and ends the level once when an objective is met, the vehicle is lost or time runs out
// (a failure in career mode, the end of the run in free mode).
class GameManager final : public session::LevelSession {
public:
    bool testMode = false;                                  // store level 1, vehicle 1, career mode first
    platform::Ref<platform::Object> gamePlayCanvas;         // the HUD, hidden when the level ends
    platform::Ref<platform::Object> pauseDialogue;          // the pause panel
    platform::Ref<ResultPanel> levelCompleteDialogue;       // the result dialogue
    platform::Ref<UiManager> uiManager;                     // the HUD's labels
    platform::Ref<platform::Object> loading;                // loading overlay; may be empty
    platform::Ref<LevelManager> freeModeLevel;              // played outside career mode
    std::vector<platform::Ref<platform::Object>> Vehicles;  // vehicle n is element n - 1
    std::vector<platform::Ref<platform::Object>> Levels;    // level n is element n - 1
    platform::Ref<platform::Object> vehicle;                // the player's vehicle
    platform::Ref<LevelManager> levelManager;               // the level being played
    bool levelComplete = false;                             // an objective asks to end the level
    bool gameOver = false;                                  // the level is lost
    float remaningTime = 0;                                 // seconds left; not clamped at zero
    bool gamePause = false;                                 // paused: the countdown stands still
    int32_t health = 0;                                     // current health
    int32_t levelNo = 0;       // the number of the level played (the stored one, kept to the career's levels)
    int32_t vehicleNo = 0;     // the number of the vehicle played (the stored one when the player owns it)
    bool UpdatePause = false;  // the level has ended
    std::string failReason;    // why the level was lost, for the result panel; the first reason counts
    // The reason of the fail volume the car is in (water), which a fall there names instead.
    std::string lossInVolume;

    // The reasons the result panel names.
    static constexpr const char* kFellOff = "Fell off the course";
    static constexpr const char* kInTheWater = "In the water";
    static constexpr const char* kWrecked = "Wrecked";

    // The scene's controller, found or (in a scene without one) made.
    static GameManager* Instance();

    void SetLevelValues(LevelManager* level);
    void TimeCounter();
    void LevelComplete();
    void LevelFail();
    void TimeUp();
    void Pause();
    void Resume();
    void Restart();
    void Home();
    void Next();
    void ShowLoading();
    void hitDamage(int32_t value);
    // The level being played is the last of the career: no next one follows it.
    bool lastCareerLevel() const;
    // Marks the level lost (gameOver) for `reason`, unless an earlier reason was given.
    void loseLevel(const std::string& reason) override;

    // What the level's parts tell the level being played.
    void objectiveMet() override { levelComplete = true; }
    void enterLossZone(const std::string& reason) override { lossInVolume = reason; }
    void leaveLossZone(const std::string& reason) override;
    platform::Object* playerVehicle() const override { return vehicle.get(); }
    void showCheckPoints(int32_t collected, int32_t total) override;

    static platform::Reflect<GameManager> reflect();

protected:
    // Start-up: runs when the scene is created, before any component's first frame.
    void onCreate() override;
    void onStart() override;
    void onFrame() override;

private:
    void endLevel(int32_t status);

    bool careerMode_ = true;  // the stored play mode at start-up

    static platform::Ref<GameManager> instance;
};

// "1:5" for 65.4 s, "0:-1" for -1.5 s: whole minutes and the remaining whole seconds, no padding.
std::string timeLabel(float seconds);

}  // namespace gameplay
