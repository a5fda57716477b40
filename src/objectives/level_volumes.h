#pragma once

#include <string>
#include <vector>

#include "platform/core/reflect.h"
#include "platform/core/world.h"
#include "session/level_session.h"

namespace objectives {

// Driving through it completes the level at once.
class FinishLine final : public platform::Behaviour {
public:
    static platform::Reflect<FinishLine> reflect();

protected:
    void onTriggerEnter(platform::Collider& other) override;
};

// A pick-up on the course; coins count towards the level's temporary earning.
class Collectable final : public platform::Behaviour {
public:
    enum CollectableType : int32_t { Coin = 0, Money = 1, Time = 2, Lock = 3, Nos = 4, Health = 5 };

    CollectableType type = Coin;  // set in the scene

    friend auto reflectEnum(CollectableType) {
        return platform::Enum<CollectableType>("CollectableType")
            .value("Coin", Coin)
            .value("Money", Money)
            .value("Time", Time)
            .value("Lock", Lock)
            .value("Nos", Nos)
            .value("Health", Health);
    }
    static platform::Reflect<Collectable> reflect();

protected:
    void onTriggerEnter(platform::Collider& other) override;
};

class ResetManager;

// A place the reset button can put the vehicle back; the last one driven through is current.
class ResetPoint final : public platform::Behaviour {
public:
    platform::Ref<ResetManager> resetManager;  // on this object or the nearest parent

    static platform::Reflect<ResetPoint> reflect();

protected:
    void onStart() override;
    void onTriggerEnter(platform::Collider& other) override;
};

// Fails the level when an object tagged "GameOver" touches it.
class GameOverTriger final : public platform::Behaviour {
public:
    platform::Ref<session::LevelSession> gameManager;  // set in the scene
    // What the result panel names as the reason; every fail zone of the game's levels is water.
    std::string failReason = "In the water";

    static platform::Reflect<GameOverTriger> reflect();

protected:
    void onTriggerEnter(platform::Collider& other) override;
    void onTriggerExit(platform::Collider& other) override;

private:
    double lastSplash_ = -1e9;  // game time of the last splash made
};

}  // namespace objectives
