/*
 * Computes the easing curves and lets callers adjust a tween after it has started. A Tween holds
 * just a world pointer and an id, while the state itself lives in AnimSystem. The setters, cancel
 * and running therefore look the id up afresh, and a setter that finds nothing changes nothing but
 * still returns the handle, so chains keep working.
 */
#include "platform/anim/tween.h"

#include <cmath>

#include "platform/anim/anim_system.h"
#include "platform/core/world.h"

namespace platform {

float applyEase(Ease ease, float t) {
    t = math::clamp01(t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::OutCubic:
            return 1 - (1 - t) * (1 - t) * (1 - t);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f;
            float u = t - 1;
            // Runs past the target and comes back: t = 0 gives 0, t = 0.5 gives about 1.09 and t =
            // 1 gives 1.
            return 1 + (c1 + 1) * u * u * u + c1 * u * u;
        }
    }
    return t;
}

Tween Tween::scale(Object& object, Vec3 to, float seconds) {
    World& w = object.world();
    return Tween(&w, w.system<AnimSystem>().addScaleTween(object, to, seconds));
}

void Tween::cancelAll(const Object& object) {
    object.world().system<AnimSystem>().cancelTweens(object);
}

bool Tween::isTweening(const Object& object) {
    return object.world().system<AnimSystem>().tweenCount(object) > 0;
}

Tween& Tween::delay(float seconds) {
    if (TweenState* t = world_->system<AnimSystem>().findTween(id_)) {
        // A NaN or infinite delay counts as none, and a negative one is raised to 0.
        t->delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    }
    return *this;
}

Tween& Tween::ease(Ease curve) {
    if (TweenState* t = world_->system<AnimSystem>().findTween(id_)) {
        t->ease = curve;
    }
    return *this;
}

Tween& Tween::unscaled(bool on) {
    AnimSystem& s = world_->system<AnimSystem>();
    if (TweenState* t = s.findTween(id_)) {
        if (t->unscaled != on) {
            t->unscaled = on;
            // The old start was read from the other clock, so it is taken anew; repeating the
            // current setting leaves it alone.
            t->startClock = s.clock(on);
        }
    }
    return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
    if (TweenState* t = world_->system<AnimSystem>().findTween(id_)) {
        t->onComplete = std::move(fn);
    }
    return *this;
}

void Tween::cancel() {
    if (TweenState* t = world_->system<AnimSystem>().findTween(id_)) {
        t->cancelled = true;
    }
}

bool Tween::running() const {
    return world_->system<AnimSystem>().findTween(id_) != nullptr;
}

}  // namespace platform
