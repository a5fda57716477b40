/*
 * Stops the level's clock while something covers the screen, then counts down and lets it run.
 * hold() enters the stopped state, at creation and again on every covered frame, and it rewinds
 * the countdown, so the count starts from the top once the last cover closes. onFrame settles the
 * cases in order: level ended, covered, running, counting.
 */
#include "gameplay/start_countdown.h"

#include <cmath>

#include "gameplay/game_manager.h"
#include "platform/services/sdk_runtime.h"
#include "platform/ui/label.h"

namespace gameplay {

void StartCountdown::onCreate() {
    hold();
}

bool StartCountdown::covered() const {
    if (world().system<platform::SdkRuntime>().adOnScreen()) {
        return true;
    }
    for (const platform::Ref<platform::Object>& cover : covers) {
        if (cover && cover->activeInHierarchy()) {
            return true;
        }
    }
    return false;
}

void StartCountdown::hold() {
    holding_ = true;
    left_ = countdownSeconds;
    goLeft_ = 0;
    world().time().timeScale = 0;
    setText(nullptr);
}

void StartCountdown::onFrame() {
    if (gameManager && gameManager->UpdatePause) {
        // The level has ended: the result dialogue has the screen and its buttons the time.
        holding_ = false;
        setText(nullptr);
        return;
    }
    // Scaled time would stand still here, since holding sets the time scale to 0, and the
    // countdown would never end.
    const float dt = world().time().unscaledDeltaTime;
    // Tested before holding_, so a cover opened in mid-drive stops a level that is already
    // running.
    if (covered()) {
        hold();
        return;
    }
    if (!holding_) {
        if (goLeft_ > 0 && (goLeft_ -= dt) <= 0) {
            setText(nullptr);
        }
        return;
    }
    // Anything else that stopped the clock (a direct Pause) stays as it is.
    world().time().timeScale = 0;
    left_ -= dt;
    if (left_ <= 0) {
        holding_ = false;
        world().time().timeScale = 1;
        goLeft_ = goSeconds;
        setText("GO");
        return;
    }
    // Three even steps, then the start.
    static const char* const kSteps[] = {"1", "2", "3"};
    // With 2 s in all, 1.9 s left gives ceil(2.85) - 1 = 2, the "3"; 1.0 s gives ceil(1.5) - 1 =
    // 1, the "2"; 0.5 s gives 0, the "1".
    const int step = static_cast<int>(std::ceil(left_ / countdownSeconds * 3.0f)) - 1;
    setText(kSteps[step < 0 ? 0 : step > 2 ? 2 : step]);
}

void StartCountdown::setText(const char* text) {
    if (!countdownText) {
        return;
    }
    if (text) {
        countdownText->text = text;
    }
    if (countdownText->object().activeSelf() != (text != nullptr)) {
        countdownText->object().setActive(text != nullptr);
    }
}

platform::Reflect<StartCountdown> StartCountdown::reflect() {
    return platform::Reflect<StartCountdown>("StartCountdown")
        .field("gameManager", &StartCountdown::gameManager)
        .field("covers", &StartCountdown::covers)
        .field("countdownText", &StartCountdown::countdownText)
        .field("countdownSeconds", &StartCountdown::countdownSeconds)
        .field("goSeconds", &StartCountdown::goSeconds);
}

}  // namespace gameplay
