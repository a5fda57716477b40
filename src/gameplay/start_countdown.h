#pragma once

#include <vector>

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace platform {
class Label;
}

namespace gameplay {

class GameManager;

// Time the player cannot use does not count: while a full-screen ad or one of the level's covers
// (the help panel, the pause panel, the settings opened from it) is up, the level stands still:
// clock, physics and scoring. When the last of them closes, and at every start of the level, a
// short "3, 2, 1, GO" runs over the road before the clock and the controls start. The in-level
// message box is part of play and holds nothing.
class StartCountdown final : public platform::Behaviour {
public:
    platform::Ref<GameManager> gameManager;               // the level's controller
    std::vector<platform::Ref<platform::Object>> covers;  // panels that hold the level while active
    platform::Ref<platform::Label> countdownText;         // "3", "2", "1", "GO"; its object shown meanwhile
    float countdownSeconds = 2.0f;                        // s of unscaled time from "3" to the start
    float goSeconds = 0.5f;                               // s that "GO" stays up once the level runs

    // The level stands still now: covered, or counting down.
    bool holding() const { return holding_; }
    // Something the player has to deal with first is on screen.
    bool covered() const;
    // Unscaled seconds left of the countdown (0 while covered or once running).
    float secondsLeft() const { return holding_ && !covered() ? left_ : 0; }

    static platform::Reflect<StartCountdown> reflect();

protected:
    // With the scene, before its first frame begins: nothing moves until the countdown has run.
    void onCreate() override;
    // Every frame, on unscaled time (the world's time scale is 0 while holding).
    void onFrame() override;

private:
    void hold();
    void setText(const char* text);

    bool holding_ = false;
    float left_ = 0;
    float goLeft_ = 0;
};

}  // namespace gameplay
