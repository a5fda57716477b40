/*
 * Runs a countdown on frame time that activates one more star object each time it runs out. Reset
 * prepares a run, and onFrame carries it on through the current index, the remaining delay and the
 * end flag.
 */
#include "results/stars_fx.h"

namespace results {

platform::Ref<StarsFX> StarsFX::instance;

void StarsFX::Reset() {
    for (size_t i = 0; i < 3 && i < starFX.size(); ++i) {
        if (starFX[i]) {
            starFX[i]->setActive(false);
        }
    }
    isEnd = false;
    currentStar = 0;
    currentDelay = delay;
}

void StarsFX::onFrame() {
    if (isEnd) {
        return;
    }
    // With `delay` 0.5 and `Stars` 2, stars come on at about 0.5 and 1.0 seconds, and the sequence
    // ends at 1.5.
    currentDelay -= world().time().deltaTime;
    if (currentDelay > 0) {
        return;
    }
    // A rating beyond the list ends the sequence at its last star.
    if (currentStar == Stars || currentStar >= static_cast<int32_t>(starFX.size())) {
        isEnd = true;
        currentStar = 0;
        currentDelay = delay;
        return;
    }
    currentDelay = delay;
    // An empty slot still uses up its step, so later stars keep their timing.
    if (auto& star = starFX[static_cast<size_t>(currentStar)]) {
        star->setActive(true);
    }
    ++currentStar;
}

platform::Reflect<StarsFX> StarsFX::reflect() {
    return platform::Reflect<StarsFX>("StarsFX")
        .field("starFX", &StarsFX::starFX)
        .field("delay", &StarsFX::delay)
        .field("Stars", &StarsFX::Stars)
        .field("currentStar", &StarsFX::currentStar)
        .field("currentDelay", &StarsFX::currentDelay)
        .field("isEnd", &StarsFX::isEnd)
        .method("Reset", &StarsFX::Reset);
}

}  // namespace results
