/*
 * Runs one level from set-up to result. Creation resolves the stored level and vehicle numbers to
 * scene objects, activates them and copies the level's time and health; each frame then counts the
 * time down and tests for a win, expired time and a loss, in that order. Every ending goes through
 * endLevel, which raises UpdatePause so that the frame step does nothing more. The level's parts
 * only raise flags or set reasons, which the next frame check acts on.
 */
#include "gameplay/game_manager.h"

#include <algorithm>
#include <optional>
#include <string>

#include "ads/ads.h"
#include "ads/orvex_ads.h"
#include "economy/save_load_vehicles_data.h"
#include "economy/vehicle_choice.h"
#include "economy/vehicle_save_file.h"
#include "gameplay/level_manager.h"
#include "gameplay/start_countdown.h"
#include "gameplay/ui_manager.h"
#include "platform/core/log.h"
#include "platform/services/analytics.h"
#include "platform/store/data_folder.h"
#include "platform/store/prefs.h"
#include "platform/ui/label.h"
#include "progress/keys.h"
#include "progress/progress.h"

namespace gameplay {

platform::Ref<GameManager> GameManager::instance;

namespace {

// The element `number` - 1 of a list, or the nearest existing one with a log line; null when the
// list is empty. The stored number is left as it is.
platform::Object* pick(const std::vector<platform::Ref<platform::Object>>& list, int32_t number,
                       const char* what) {
    if (list.empty()) {
        platform::log::error("gameplay", std::string("the scene lists no ") + what + "s to play");
        return nullptr;
    }
    int32_t count = static_cast<int32_t>(list.size());
    int32_t index = number - 1;
    // Number 7 in a list of 5 gives index 6, so the fifth element is played; number 0 gives index
    // -1 and plays the first.
    if (index < 0 || index >= count) {
        int32_t nearest = index < 0 ? 0 : count - 1;
        platform::log::warn("gameplay", std::string("stored ") + what + " " + std::to_string(number) +
                                            " does not exist; playing " + what + " " +
                                            std::to_string(nearest + 1));
        index = nearest;
    }
    return list[static_cast<size_t>(index)].get();
}

// The vehicle number to play: the stored one when the save file says the player owns it, else the
// latest one owned. Without a readable save file (a level started on its own) the stored number
// stands, and pick() keeps it to the list.
int32_t playableVehicle(int32_t stored, int32_t count) {
    std::string why;
    std::optional<economy::VehicleInfoArray> records;
    if (!platform::persistentDataPath().empty()) {
        records = economy::loadSaveFile(economy::SaveLoadVehiclesData::savePath(), &why);
    }
    if (!records) {
        return stored;
    }
    // A vehicle counts as owned only when its record exists and is unlocked. An index past the end
    // of a shorter save file counts as not owned.
    const int32_t index = economy::playableVehicleIndex(stored, count, [&](int32_t i) {
        const auto at = static_cast<std::size_t>(i);
        return at < records->size() && (*records)[at] && !(*records)[at]->VehicleLocked;
    });
    // The index counts from 0 and the stored number from 1: stored 3 with index 1 returned means
    // vehicle 2 is played.
    if (index + 1 != stored) {
        platform::log::warn("gameplay", "stored vehicle " + std::to_string(stored) +
                                            " is not one the player owns; playing vehicle " +
                                            std::to_string(index + 1));
    }
    return index + 1;
}

}  // namespace

GameManager* GameManager::Instance() {
    // An existing controller is preferred and one is created only when the search finds none, so
    // callers use the pointer without a null test.
    if (!instance) {
        instance = platform::World::current().findFirst<GameManager>();
    }
    if (!instance) {
        instance = platform::World::current().createObjectWith<GameManager>("gameManager");
    }
    return instance.get();
}

std::string timeLabel(float seconds) {
    // Truncation, division and remainder all go towards zero, so a negative time keeps its sign in
    // both parts: -75 s reads "-1:-15".
    int32_t t = platform::math::truncToInt(seconds);
    return std::to_string(t / 60) + ":" + std::to_string(t % 60);
}

void GameManager::onCreate() {
    platform::Prefs& prefs = platform::prefs(world());
    // Written before the reads below, so test mode takes the same path as a normal start. It
    // overwrites the stored level, vehicle and play mode.
    if (testMode) {
        progress::Progress(prefs).setLevel(1);
        progress::Progress(prefs).setVehicle(1);
        progress::Progress(prefs).setPlayMode(progress::Progress::PlayMode::Career);
    }
    levelNo = progress::Progress(prefs).level(1);
    vehicleNo = playableVehicle(progress::Progress(prefs).vehicle(1), static_cast<int32_t>(Vehicles.size()));
    vehicle = pick(Vehicles, vehicleNo, "vehicle");
    if (vehicle) {
        vehicle->setActive(true);
        // pick() chooses the nearest object but leaves the number alone, so the number is brought
        // into line here. The start event and the recorded ghost both use it.
        vehicleNo = std::clamp(vehicleNo, 1, static_cast<int32_t>(Vehicles.size()));
    }
    careerMode_ = progress::Progress(prefs).careerMode();
    if (careerMode_) {
        platform::Object* level = pick(Levels, levelNo, "level");
        // A stored level past the last (Next after the last level raises it) plays the last one,
        // and the level's events name the level played.
        if (!Levels.empty()) {
            // std::clamp needs a low bound no higher than the high one, hence the test for an
            // empty list first.
            levelNo = std::clamp(levelNo, 1, static_cast<int32_t>(Levels.size()));
        }
        // The level is still inactive: its components exist but have not been created yet.
        levelManager = level ? level->getComponent<LevelManager>() : nullptr;
    } else {
        levelManager = freeModeLevel;
    }
    if (!levelManager) {
        platform::log::error("gameplay", "no level to play: the chosen level has no LevelManager");
        return;
    }
    levelManager->object().setActive(true);
    SetLevelValues(levelManager.get());
}

void GameManager::SetLevelValues(LevelManager* level) {
    if (!level) {
        return;
    }
    // Time and health are copies: the countdown and the damage change the controller's values,
    // while the level keeps its totalTime, which the time attack score reads later.
    remaningTime = level->totalTime;
    // Without a spawn point the vehicle stays where the scene placed it.
    if (vehicle && level->SpawnPoint) {
        vehicle->setPosition(level->SpawnPoint->position());
        vehicle->setRotation(level->SpawnPoint->rotation());
    }
    health = level->playerHelth;
}

void GameManager::onStart() {
    // onCreate has settled both numbers by now, so in career mode the event names what is played
    // even where the stored numbers were out of range.
    platform::analytics(world()).customEvent("Level " + std::to_string(levelNo) + " start with car " +
                                             std::to_string(vehicleNo));
}

void GameManager::onFrame() {
    if (UpdatePause) {
        return;
    }
    // The clock moves before the tests, so they see this frame's time. An objective met in the
    // frame in which time runs out still wins, and expired time comes before a loss.
    TimeCounter();
    if (levelComplete) {
        LevelComplete();
        return;
    }
    // Running out of time fails a career level; in free mode it is simply the end of the run.
    if (remaningTime <= 0) {
        careerMode_ ? TimeUp() : LevelComplete();
        return;
    }
    if (gameOver) {
        LevelFail();
    }
}

void GameManager::TimeCounter() {
    // Only the clock stands still here. The checks in onFrame go on during a pause, so a flag
    // raised just before it still ends the level.
    if (gamePause) {
        return;
    }
    remaningTime -= world().time().deltaTime;
    if (uiManager && uiManager->timeText) {
        uiManager->timeText->text = timeLabel(remaningTime);
    }
}

// The status is written before CalculateStats and the dialogue is opened last, so both find the
// outcome already in the level.
void GameManager::endLevel(int32_t status) {
    if (gamePlayCanvas) {
        gamePlayCanvas->setActive(false);
    }
    if (levelManager) {
        levelManager->levelStatus = static_cast<LevelManager::LevelStatus>(status);
        levelManager->CalculateStats(remaningTime);
        if (levelCompleteDialogue) {
            levelCompleteDialogue->ShowDialogue(levelManager.get());
        }
    }
    // Raised even when there is no level, otherwise the ending would repeat every frame. GhostRun
    // watches the same flag to close its recording.
    UpdatePause = true;
}

void GameManager::LevelComplete() {
    endLevel(LevelManager::Complete);
}
void GameManager::LevelFail() {
    endLevel(LevelManager::Fail);
}
void GameManager::TimeUp() {
    endLevel(LevelManager::TimeUp);
}

void GameManager::Pause() {
    // There are two stops: timeScale holds the world's scaled time and gamePause holds the level's
    // clock. Both have to be undone before play goes on.
    world().time().timeScale = 0;
    gamePause = true;
    if (pauseDialogue) {
        pauseDialogue->setActive(true);
    }
    if (ads::Ads::instance && ads::Ads::instance->orvex) {
        ads::Ads::instance->orvex->ShowInterstitial();
    } else {
        platform::log::warn("gameplay", "no ads on pause: the ads object is missing");
    }
}

void GameManager::Resume() {
    // With a start countdown in the scene, the countdown gives the time back once it has run.
    if (!world().findFirst<StartCountdown>()) {
        world().time().timeScale = 1;
    }
    // Cleared at once even when a start countdown is still to run; until that finishes, the
    // stopped timeScale alone holds the level back.
    gamePause = false;
    if (pauseDialogue) {
        pauseDialogue->setActive(false);
    }
}

void GameManager::ShowLoading() {
    if (loading) {
        loading->setActive(true);
    }
}

void GameManager::Restart() {
    // timeScale belongs to the world and is 0 after a pause, so it is put back before the scene
    // changes. Home and Next do the same.
    world().time().timeScale = 1;
    ShowLoading();
    // Nothing is written to the store, so the reloaded scene reads the same level and vehicle
    // again.
    world().loadScene("Game Play");
}

void GameManager::Home() {
    world().time().timeScale = 1;
    ShowLoading();
    world().loadScene("Selection");
}

void GameManager::Next() {
    world().time().timeScale = 1;
    progress::Progress stored(world());
    // A free run unlocks nothing: only a career level opens the next one.
    if (stored.careerMode() && stored.level(0) < 20 && stored.level(0) >= stored.unlockedLevels(0)) {
        // Replaying an earlier level unlocks nothing: with 5 unlocked, leaving level 3 fails the
        // test, while leaving level 5 raises the count to 6. The test needs the level just played,
        // so it comes before the stored level is raised below.
        stored.setUnlockedLevels(platform::math::saturatingAdd(stored.unlockedLevels(0), 1));
    }
    stored.setLevel(platform::math::saturatingAdd(stored.level(0), 1));
    ShowLoading();
    world().loadScene("Game Play");
}

void GameManager::hitDamage(int32_t value) {
    // Saturating, so a huge hit cannot wrap round to a positive health. Health may go below zero:
    // 30 less a hit of 50 shows "-20" and loses the level.
    health = platform::math::saturatingSub(health, value);
    if (uiManager && uiManager->currentHealthText) {
        uiManager->currentHealthText->text = std::to_string(health);
    }
    if (health <= 0) {
        loseLevel(kWrecked);
    }
}

bool GameManager::lastCareerLevel() const {
    // Free mode has no last level. In career mode onCreate keeps levelNo within the list, so with
    // 12 levels this holds only at 12.
    return careerMode_ && !Levels.empty() && levelNo >= static_cast<int32_t>(Levels.size());
}

void GameManager::leaveLossZone(const std::string& reason) {
    // Only the reason now in force is cleared, so leaving one zone after entering another with a
    // different reason keeps the newer one.
    if (lossInVolume == reason) {
        lossInVolume.clear();
    }
}

void GameManager::showCheckPoints(int32_t collected, int32_t total) {
    if (uiManager && uiManager->checkPointText) {
        uiManager->checkPointText->text = std::to_string(collected) + "/" + std::to_string(total);
        // A level won at a finish line or a parking bay has no checkpoints to count: its HUD shows
        // no "0/0" panel.
        if (platform::Object* panel = uiManager->checkPointText->object().parent()) {
            panel->setActive(total > 0);
        }
    }
}

void GameManager::loseLevel(const std::string& reason) {
    // A fall while lossInVolume is "In the water" is stored as "In the water", but being wrecked
    // there stays "Wrecked". Once gameOver is set, a later call changes no reason, even an empty
    // one.
    if (!gameOver && failReason.empty()) {
        // Falling off into the water is being in the water.
        failReason = reason == kFellOff && !lossInVolume.empty() ? lossInVolume : reason;
    }
    // This only raises the flag. The next onFrame ends the level, and a win or expired time found
    // in that check takes precedence.
    gameOver = true;
}

platform::Reflect<ResultPanel> ResultPanel::reflect() {
    return platform::Reflect<ResultPanel>("ResultPanel");
}

// The quoted names are separate from the C++ identifiers: renaming a member leaves its registered
// name alone, and a new member is not registered until it is listed here.
platform::Reflect<GameManager> GameManager::reflect() {
    return platform::Reflect<GameManager>("GameManager")
        .field("testMode", &GameManager::testMode)
        .field("gamePlayCanvas", &GameManager::gamePlayCanvas)
        .field("pauseDialogue", &GameManager::pauseDialogue)
        .field("levelCompleteDialogue", &GameManager::levelCompleteDialogue)
        .field("uiManager", &GameManager::uiManager)
        .field("loading", &GameManager::loading)
        .field("freeModeLevel", &GameManager::freeModeLevel)
        .field("Vehicles", &GameManager::Vehicles)
        .field("Levels", &GameManager::Levels)
        .field("vehicle", &GameManager::vehicle)
        .field("levelManager", &GameManager::levelManager)
        .field("levelComplete", &GameManager::levelComplete)
        .field("gameOver", &GameManager::gameOver)
        .field("remaningTime", &GameManager::remaningTime)
        .field("gamePause", &GameManager::gamePause)
        .field("health", &GameManager::health)
        .field("levelNo", &GameManager::levelNo)
        .field("vehicleNo", &GameManager::vehicleNo)
        .field("UpdatePause", &GameManager::UpdatePause)
        .field("failReason", &GameManager::failReason)
        .method("TimeCounter", &GameManager::TimeCounter)
        .method("LevelComplete", &GameManager::LevelComplete)
        .method("LevelFail", &GameManager::LevelFail)
        .method("TimeUp", &GameManager::TimeUp)
        .method("Pause", &GameManager::Pause)
        .method("Resume", &GameManager::Resume)
        .method("Restart", &GameManager::Restart)
        .method("Home", &GameManager::Home)
        .method("Next", &GameManager::Next)
        .method("ShowLoading", &GameManager::ShowLoading)
        .method("hitDamage", &GameManager::hitDamage);
}

}  // namespace gameplay
