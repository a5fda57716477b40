/*
 * Handles colliders entering a level's trigger volumes: the finish, pick-ups, reset points and
 * fail zones. Level outcomes go to the level session and coins to the economy manager. Reset
 * points share one ResetManager, found among their parents at start, and overwrite its current
 * point as the car passes.
 */
#include "objectives/level_volumes.h"

#include "economy/economy_manager.h"
#include "objectives/reset_manager.h"
#include "objectives/splash.h"
#include "platform/physics/collider.h"

namespace objectives {
namespace {

bool isCar(platform::Collider& other) {
    return other.object().compareTag("Car");
}

}  // namespace

void FinishLine::onTriggerEnter(platform::Collider& other) {
    if (!isCar(other)) {
        return;
    }
    // The collider sits on a child of the vehicle; without a parent there is nothing to hide.
    if (platform::Object* parent = other.object().parent()) {
        parent->setActive(false);
    }
    if (session::LevelSession* s = session::LevelSession::of(world())) {
        s->objectiveMet();
    }
}

void Collectable::onTriggerEnter(platform::Collider& other) {
    // Pick-ups of the other types return here, so they pay nothing and stay visible.
    if (!isCar(other) || type != Coin) {
        return;
    }
    economy::EconomyManager::Instance()->AddTempEarning(1);
    // Hiding the coin keeps it from paying again on a later pass.
    object().setActive(false);
}

void ResetPoint::onStart() {
    resetManager = object().getComponentInParent<ResetManager>();
}

void ResetPoint::onTriggerEnter(platform::Collider& other) {
    if (isCar(other) && resetManager) {
        // Order is not checked: driving back through an earlier point makes that one current
        // again.
        resetManager->currentResetPoint = &object();
    }
}

void ResetManager::onStart() {
    resetPoints.clear();
    for (ResetPoint* p : object().getComponentsInChildren<ResetPoint>()) {
        resetPoints.emplace_back(p);
    }
    // Until a car enters a reset point, the first one found serves as the place to return to; with
    // none at all the reference is null.
    currentResetPoint = resetPoints.empty() ? nullptr : &resetPoints.front()->object();
}

void GameOverTriger::onTriggerEnter(platform::Collider& other) {
    if (!gameManager) {
        return;
    }
    // An object tagged "GameOver" loses the level at once, whereas a "Car" collider only marks the
    // zone as entered.
    if (other.object().compareTag("GameOver")) {
        gameManager->loseLevel(failReason);
    } else if (isCar(other)) {
        // The car's body is in: should it be lost now (it sinks below the course before its roof
        // is under), this is why.
        gameManager->enterLossZone(failReason);
        // One splash for the car going in, however many of its colliders enter.
        const double now = world().time().time;
        // The starting value of -1e9 lets the first entry through. After a splash at 5.0 s, a
        // collider entering at 5.3 s makes none, while one at 6.1 s does. The time is stored only
        // when a splash is made, so ignored entries do not extend the wait.
        if (now - lastSplash_ > 1.0) {
            lastSplash_ = now;
            makeSplash(world(), other.object().position());
        }
    }
}

void GameOverTriger::onTriggerExit(platform::Collider& other) {
    if (gameManager && isCar(other)) {
        // Passes the same reason text as on entry, and does so for each car collider that leaves,
        // just as enterLossZone is called for each that enters.
        gameManager->leaveLossZone(failReason);
    }
}

platform::Reflect<FinishLine> FinishLine::reflect() {
    return platform::Reflect<FinishLine>("FinishLine");
}

platform::Reflect<Collectable> Collectable::reflect() {
    return platform::Reflect<Collectable>("Collectable").field("type", &Collectable::type);
}

platform::Reflect<ResetPoint> ResetPoint::reflect() {
    return platform::Reflect<ResetPoint>("ResetPoint").field("resetManager", &ResetPoint::resetManager);
}

platform::Reflect<GameOverTriger> GameOverTriger::reflect() {
    return platform::Reflect<GameOverTriger>("GameOverTriger")
        .field("gameManager", &GameOverTriger::gameManager)
        .field("failReason", &GameOverTriger::failReason);
}

platform::Reflect<ResetManager> ResetManager::reflect() {
    return platform::Reflect<ResetManager>("ResetManager")
        .field("resetPoints", &ResetManager::resetPoints)
        .field("currentResetPoint", &ResetManager::currentResetPoint);
}

}  // namespace objectives
