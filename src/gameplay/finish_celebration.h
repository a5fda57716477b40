#pragma once

#include <vector>

#include "platform/core/random.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace platform {
class AudioSource;
}

namespace gameplay {

class GameManager;

// A short celebration of a won level: the banner pops in, confetti shoots up from the bottom
// corners and bursts from the banner, and the fanfare plays, over the result dialogue as it comes
// up. It only watches the level's controller, and lives outside the HUD, which the level's end
// hides. A failed or timed-out level, and a free run whose time simply ran out, show nothing.
class FinishCelebration final : public platform::Behaviour {
public:
    platform::Ref<GameManager> gameManager;        // the level's controller
    platform::Ref<platform::Object> banner;        // shown while celebrating; a CanvasGroup on it fades it
    platform::Ref<platform::Object> confetti;      // a rectangle over the screen; the pieces fly in it
    platform::Ref<platform::AudioSource> fanfare;  // plays once at the win; may be empty
    int32_t confettiPieces = 48;                   // pieces of one celebration, at most 96
    float showSeconds = 2.8f;                      // s from the win to the end of the celebration

    static platform::Reflect<FinishCelebration> reflect();

    // The level was won and the celebration has begun (it stays true once it has run).
    bool celebrated() const { return started_; }
    // Still on screen.
    bool celebrating() const { return started_ && age_ < shownSeconds(); }
    int liveConfetti() const;

protected:
    void onStart() override;
    // After the per-frame steps, in which the controller ends the level.
    void onLateFrame() override;

private:
    struct Piece {
        platform::Object* object = nullptr;
        platform::Vec2 at;
        platform::Vec2 velocity;  // canvas units per second
        float turn = 0;           // deg about the screen's axis
        float turnSpeed = 0;      // deg/s
        float flip = 0;           // phase of the tumble that narrows and widens it
        float flipSpeed = 0;      // rad/s
        float age = 0;
        float life = 0;
    };

    bool won() const;
    void begin();
    void animateBanner();
    void animateConfetti(float dt);
    float shownSeconds() const;

    std::vector<Piece> pieces_;
    bool started_ = false;
    float age_ = 0;
    platform::Random random_{0x6d2b79f5};  // its own sequence: effects never shift the game's seeded numbers
};

}  // namespace gameplay
