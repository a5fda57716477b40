/*
 * Fills the HUD while a level runs. At start UiManager looks up the vehicle, the task list and the
 * coins through GameManager; from then on its late-frame pass copies their current state to the
 * labels and the boost bar. A level may lack some of these, so the parts of the HUD are tested and
 * skipped separately. UiManager and CarStats share fillBoostBar: one reaches the engine through
 * Car, the other through a search under the vehicle. TestMode stands apart and just writes stored
 * preferences.
 */
#include "gameplay/ui_manager.h"

#include "economy/economy_manager.h"
#include "gameplay/car.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_manager.h"
#include "objectives/level_volumes.h"
#include "objectives/reset_manager.h"
#include "objectives/tasks.h"
#include "platform/anim/tween.h"
#include "platform/audio/audio_source.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/format.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/vehicle/stunt_detector.h"
#include "platform/vehicle/vehicle_engine.h"
#include "platform/vehicle/vehicle_root.h"
#include "progress/keys.h"
#include "progress/progress.h"

namespace gameplay {

void fillBoostBar(platform::Image* bar, const platform::vehicle::VehicleEngine* engine) {
    // Without a bar or an engine the last fill stays as it was. A boost of 30 with a maximum of
    // 120 gives 0.25; the ratio is not clamped here.
    if (bar && engine && engine->maxBoost > 0) {
        bar->fillAmount = engine->boost / engine->maxBoost;
    }
}

namespace {

// A coin picked up: the coin panel swells for a moment with its sound.
void pulse(platform::Object& panel) {
    // A second coin can arrive while the panel is still swollen. Dropping the running tweens and
    // going back to scale 1 keeps old and new tweens from pulling at the same scale.
    platform::Tween::cancelAll(panel);
    panel.setLocalScale({1, 1, 1});
    platform::Tween::scale(panel, {1.15f, 1.15f, 1}, 0.06f);
    // The delay equals the length of the growing tween, so shrinking begins when growing ends:
    // 0.06 + 0.14 = 0.2 in all.
    platform::Tween::scale(panel, {1, 1, 1}, 0.14f).delay(0.06f);
    if (auto* sound = panel.getComponent<platform::AudioSource>()) {
        sound->Play();
    }
}

}  // namespace

void UiManager::onStart() {
    // A GameManager must exist by now, as it is used untested; its vehicle and its level manager
    // may each be empty.
    GameManager* gm = GameManager::Instance();
    car = gm->vehicle ? gm->vehicle->getComponent<Car>() : nullptr;
    taskManager = gm->levelManager
                      ? gm->levelManager->object().getComponentInChildren<objectives::TaskManager>()
                      : nullptr;
    if (taskPanel) {
        taskPanel->setActive(static_cast<bool>(taskManager));
    }
    coins_ = 0;
    if (gm->levelManager) {
        for (auto* c : gm->levelManager->object().getComponentsInChildren<objectives::Collectable>()) {
            // Other kinds of collectable add 0, so a level that has just those hides the coin
            // panel.
            coins_ += c->type == objectives::Collectable::Coin ? 1 : 0;
        }
    }
    if (coinPanel) {
        coinPanel->setActive(coins_ > 0);
    }
    if (resetButton) {
        // The listener holds a Ref and tests it at each click, so a click that finds the HUD gone
        // does nothing.
        platform::Ref<UiManager> self(this);
        resetButton->onClick.addListener([self] {
            if (self) {
                self->ResetCar();
            }
        });
    }
}

void UiManager::onLateFrame() {
    if (taskManager && taskText) {
        taskText->text = objectives::taskListText(*taskManager);
    }
    const int32_t picked = economy::EconomyManager::Instance()->TempEarning;
    // pickedUp_ starts at -1, so the first pass writes the text even for no coins, such as "0/5".
    // Later the text is rebuilt just when the count changes.
    if (coinText && coins_ > 0 && picked != pickedUp_) {
        coinText->text = std::to_string(picked) + "/" + std::to_string(coins_);
        // The first write is no pick-up and must not pulse, hence the test against 0. A count that
        // drops updates the text silently.
        if (pickedUp_ >= 0 && picked > pickedUp_ && coinPanel) {
            pulse(*coinPanel);
        }
        pickedUp_ = picked;
    }
    // This return comes after the tasks and coins because they need no car; placed earlier, it
    // would freeze them in a level without one.
    if (!car) {
        return;
    }
    fillBoostBar(boostImageFiller.get(), car->engine.get());
    if (scoreText && car->stuntDetect) {
        scoreText->text = platform::format::n0(car->stuntDetect->score);
    }
}

void UiManager::ResetCar() {
    GameManager* gm = GameManager::Instance();
    if (!gm->levelManager || !gm->vehicle) {
        return;
    }
    auto* resets = gm->levelManager->getComponent<objectives::ResetManager>();
    if (!resets || !resets->currentResetPoint) {
        platform::log::warn("gameplay", "the level has no reset point to go back to");
        return;
    }
    gm->vehicle->setPosition(resets->currentResetPoint->position());
    gm->vehicle->setRotation(resets->currentResetPoint->rotation());
}

void CarStats::onStart() {
    // Leaving early keeps engine empty, which fillBoostBar accepts each frame by leaving the bar
    // alone.
    if (!gameManager || !gameManager->vehicle) {
        return;
    }
    vp = gameManager->vehicle->getComponent<platform::vehicle::VehicleRoot>();
    engine = gameManager->vehicle->getComponentInChildren<platform::vehicle::VehicleEngine>();
}

void CarStats::onLateFrame() {
    fillBoostBar(boostImageFiller.get(), engine.get());
}

void TestMode::onCreate() {
    if (testMode) {
        // These go to the stored preferences, and nothing here puts the former values back when
        // the switch is turned off.
        progress::Progress(platform::prefs(world())).setLevel(1);
        platform::prefs(world()).setString(progress::kControls, progress::kSteering);
        platform::prefs(world()).setString(progress::kQualityLevel, progress::kMedium);
    }
}

platform::Reflect<UiManager> UiManager::reflect() {
    // coins_ and pickedUp_ are not listed, being state that onStart and onLateFrame work out for
    // themselves.
    return platform::Reflect<UiManager>("UiManager")
        .field("timeText", &UiManager::timeText)
        .field("currentHealthText", &UiManager::currentHealthText)
        .field("totalHealthText", &UiManager::totalHealthText)
        .field("earningText", &UiManager::earningText)
        .field("scoreText", &UiManager::scoreText)
        .field("checkPointText", &UiManager::checkPointText)
        .field("boostImageFiller", &UiManager::boostImageFiller)
        .field("resetButton", &UiManager::resetButton)
        .field("car", &UiManager::car)
        .field("taskPanel", &UiManager::taskPanel)
        .field("taskText", &UiManager::taskText)
        .field("taskManager", &UiManager::taskManager)
        .field("coinPanel", &UiManager::coinPanel)
        .field("coinText", &UiManager::coinText)
        .method("ResetCar", &UiManager::ResetCar)
        .method("UpDateUI", &UiManager::UpDateUI);
}

platform::Reflect<CarStats> CarStats::reflect() {
    return platform::Reflect<CarStats>("CarStats")
        .field("gameManager", &CarStats::gameManager)
        .field("boostImageFiller", &CarStats::boostImageFiller)
        .field("vp", &CarStats::vp)
        .field("engine", &CarStats::engine);
}

platform::Reflect<TestMode> TestMode::reflect() {
    return platform::Reflect<TestMode>("TestMode").field("testMode", &TestMode::testMode);
}

}  // namespace gameplay
