/*
 * Builds a playable scene in code, so that gameplay tests need no scene file. SetUp() registers
 * the component types; load() then registers a builder for the scene, runs it at once and fills
 * the pointers that tests use. step() advances the world by fixed frames, and drive() reports the
 * vehicle's entry into a volume. Preferences set before load() decide what the start-up picks. The
 * pointers are null until the first load and are replaced by each later one, so none may be kept
 * across loads.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "economy/economy_manager.h"
#include "gameplay/car.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_manager.h"
#include "gameplay/register_types.h"
#include "gameplay/ui_manager.h"
#include "objectives/check_point_manager.h"
#include "objectives/level_volumes.h"
#include "objectives/register_types.h"
#include "objectives/reset_manager.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/services/analytics.h"
#include "platform/store/prefs.h"
#include "platform/ui/label.h"
#include "platform/vehicle/stunt_detector.h"
#include "results/game_over_stars.h"
#include "results/level_complete_dialogue.h"
#include "results/register_types.h"

namespace nytest {

// One frame at 60 frames a second; tests that reckon with the countdown use the same value.
constexpr float kDt = 1.0f / 60.0f;

// A small gameplay scene built in code: two vehicles, two levels (four checkpoints and two reset
// points each), a free-mode level, the HUD's labels and the result dialogue.
class GameplayScene : public ::testing::Test {
protected:
    void SetUp() override {
        gameplay::registerGameplayTypes();
        objectives::registerObjectivesTypes();
        results::registerResultsTypes();
        // The log history is shared between tests, so an earlier test's lines could otherwise
        // satisfy a search in this one.
        platform::log::clearHistory();
    }

    // The label becomes a child of the HUD, so hud must be set before this is called.
    platform::Label* label(platform::World& w, const char* name) {
        return w.createObject(name, hud)->addComponent<platform::Label>();
    }

    // Builds a level as the manager expects to find it: inactive, with its time and health limits,
    // a spawn point, and its checkpoints and reset points as children. Only the level chosen at
    // start-up is switched on.
    platform::Object* level(platform::World& w, const char* name, float totalTime, int health) {
        platform::Object* l = w.createObject(name);
        l->setActive(false);
        auto* lm = l->addComponent<gameplay::LevelManager>();
        lm->totalTime = totalTime;
        lm->playerHelth = health;
        l->addComponent<objectives::CheckPointManager>();
        l->addComponent<objectives::ResetManager>();
        platform::Object* spawn = w.createObject("Spawn", l);
        spawn->setPosition({5, 1, 7});
        lm->SpawnPoint = spawn;
        for (int i = 0; i < 4; ++i) {
            w.createObject("CheckPoint" + std::to_string(i), l)->addComponent<objectives::CheckPoint>();
        }
        for (const char* r : {"ResetA", "ResetB"}) {
            platform::Object* p = w.createObject(r, l);
            // The character at index 5 is the last letter of the name, which puts ResetA at x 10
            // and ResetB at x 20.
            p->setPosition({r[5] == 'A' ? 10.0f : 20.0f, 1, 0});
            p->addComponent<objectives::ResetPoint>();
        }
        return l;
    }

    // Loads the scene; `tweak` may change fields before the start-up runs.
    void load(std::function<void(gameplay::GameManager&)> tweak = {}) {
        // The builder holds its own copy of tweak, because the world keeps the builder after
        // load() returns. Registering under the same name again lets one test load differently
        // tweaked scenes in turn.
        world.registerScene("Game Play", [this, tweak](platform::World& w, std::string&) {
            platform::Object* gmObject = w.createObject("GameManager");
            gm = gmObject->addComponent<gameplay::GameManager>();
            hud = w.createObject("HUD");
            gm->gamePlayCanvas = hud;
            ui = hud->addComponent<gameplay::UiManager>();
            ui->timeText = label(w, "Time");
            ui->currentHealthText = label(w, "Health");
            ui->checkPointText = label(w, "CheckPoints");
            ui->scoreText = label(w, "Score");
            gm->uiManager = ui;
            platform::Object* result = w.createObject("Result");
            dialogue = result->addComponent<results::LevelCompleteDialogue>();
            dialogue->titleText = w.createObject("Title", result)->addComponent<platform::Label>();
            dialogue->totalText = w.createObject("Total", result)->addComponent<platform::Label>();
            dialogue->timeText = w.createObject("Time", result)->addComponent<platform::Label>();
            dialogue->coinsText = w.createObject("Coins", result)->addComponent<platform::Label>();
            dialogue->levelCompleteObjects = w.createObject("Complete", result);
            dialogue->levelCompleteObjects->setActive(false);
            dialogue->levelFailObjects = w.createObject("Failed", result);
            dialogue->levelFailObjects->setActive(false);
            dialogue->failReasonText =
                w.createObject("Reason", dialogue->levelFailObjects.get())->addComponent<platform::Label>();
            dialogue->nextButton = w.createObject("Next", dialogue->levelCompleteObjects.get());
            dialogue->allLevelsDone = w.createObject("All Done", dialogue->levelCompleteObjects.get());
            dialogue->allLevelsDone->setActive(false);
            gm->levelCompleteDialogue = dialogue;
            for (int i = 0; i < 2; ++i) {
                platform::Object* v = w.createObject("Vehicle" + std::to_string(i + 1));
                // Like the levels, the vehicles start switched off, and the start-up activates the
                // one chosen.
                v->setActive(false);
                v->addComponent<gameplay::Car>();
                v->addComponent<platform::vehicle::StuntDetector>();
                platform::Object* body = w.createObject("CarCollider", v);
                body->setTag("Car");
                // A tagged trigger on a child stands for the car's body; drive() looks it up by
                // name and passes it to the volumes.
                body->addComponent<platform::BoxCollider>()->isTrigger = true;
                gm->Vehicles.emplace_back(v);
            }
            // The order matters: level 1 is the first entry and level 2 the second. The free-mode
            // level is kept out of the list, so it has no number.
            gm->Levels.emplace_back(level(w, "Level1", 120, 100));
            gm->Levels.emplace_back(level(w, "Level2", 90, 50));
            gm->freeModeLevel = level(w, "FreeMode", 300, 100)->getComponent<gameplay::LevelManager>();
            // Runs last, when every object exists and can be changed or added to.
            if (tweak) {
                tweak(*gm);
            }
            return true;
        });
        ASSERT_TRUE(world.loadSceneNow("Game Play"));
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.step(kDt);
        }
    }

    // The vehicle's "Car" collider drives into a volume.
    void drive(platform::Object* volume) {
        // The event is sent directly, so the volume reacts within the call and the car need not be
        // moved or a frame stepped.
        auto* collider = gm->vehicle->find("CarCollider")->getComponent<platform::BoxCollider>();
        world.sendTriggerEnter(*volume, *collider);
    }

    // The world lives as long as the test, so preferences carry over from one load to the next,
    // while each test begins with a new world.
    platform::World world;
    gameplay::GameManager* gm = nullptr;
    gameplay::UiManager* ui = nullptr;
    results::LevelCompleteDialogue* dialogue = nullptr;
    platform::Object* hud = nullptr;
};

}  // namespace nytest
