/*
 * Steps clip animations, then animators, then scale tweens, giving components game or unscaled
 * delta time as their flag asks. Components are raw pointers that are nulled on removal and
 * compacted after the walk, so a callback may add or remove them mid-step. Tweens are held by
 * value in rising id order, which lookup depends on. A finished, cancelled or targetless tween is
 * flagged first and erased at the end of a tween pass.
 */
#include "platform/anim/anim_system.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animation.h"
#include "platform/anim/animator.h"

namespace platform {
namespace {

constexpr double kEpsilon = 1e-5;

template <class T>
void detach(std::vector<T*>& list, T* item) {
    // Cleared, not erased: the list may be walked at this moment; the walk compacts it.
    std::replace(list.begin(), list.end(), item, static_cast<T*>(nullptr));
}

// Goes by index and rereads the size because fn may append, and a reallocation would invalidate
// iterators. An item added during the walk is visited in the same walk.
template <class T, class Fn>
void walk(std::vector<T*>& list, Fn&& fn) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (T* item = list[i]) {
            fn(*item);
        }
    }
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

}  // namespace

void AnimSystem::remove(Animation& a) {
    detach(animations_, &a);
}

void AnimSystem::remove(Animator& a) {
    detach(animators_, &a);
}

double AnimSystem::clock(bool unscaled) const {
    return unscaled ? world_.time().unscaledTime : world_.time().time;
}

void AnimSystem::onAnimate() {
    const Time& t = world_.time();
    walk(animations_, [&](Animation& a) { a.advance(a.unscaledTime ? t.unscaledDeltaTime : t.deltaTime); });
    walk(animators_, [&](Animator& a) { a.advance(a.unscaledTime ? t.unscaledDeltaTime : t.deltaTime); });
    advanceTweens();
}

uint64_t AnimSystem::addScaleTween(Object& object, Vec3 to, float seconds) {
    TweenState s;
    s.id = nextTween_++;
    s.target = &object;
    s.to = to;
    // A negative, infinite or NaN duration becomes 0, which advanceTweens finishes in one step
    // once the delay is over.
    s.duration = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    // This is game time, matching the default of unscaled. Whoever sets unscaled later must also
    // reread startClock from that clock, as elapsed time is the difference of the two.
    s.startClock = clock(false);
    tweens_.push_back(std::move(s));
    return tweens_.back().id;
}

// The result points into tweens_, so it must not be kept across a new tween or a tween pass.
TweenState* AnimSystem::findTween(uint64_t id) {
    auto it = std::lower_bound(tweens_.begin(), tweens_.end(), id,
                               [](const TweenState& s, uint64_t v) { return s.id < v; });
    if (it == tweens_.end() || it->id != id || it->cancelled || !it->target || it->target->destroyed()) {
        return nullptr;
    }
    return &*it;
}

void AnimSystem::cancelTweens(const Object& object) {
    for (TweenState& s : tweens_) {
        if (s.target.get() == &object) {
            s.cancelled = true;
        }
    }
}

int AnimSystem::tweenCount(const Object& object) const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [&](const TweenState& s) {
        return !s.cancelled && s.target.get() == &object && !object.destroyed();
    }));
}

int AnimSystem::tweenCount() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const TweenState& s) {
        return !s.cancelled && s.target && !s.target->destroyed();
    }));
}

void AnimSystem::advanceTweens() {
    // Completions wait until the finished tweens are erased: a callback may start a tween, and
    // growing the list during the loop would leave s dangling.
    std::vector<std::function<void()>> completed;
    // Tweens started by a completion join the list behind the walk; ids stay in order.
    size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenState& s = tweens_[i];
        Object* o = s.target.get();
        if (s.cancelled || !o || o->destroyed()) {
            s.cancelled = true;
            continue;
        }
        double elapsed = clock(s.unscaled) - s.startClock;
        // The tolerance absorbs rounding: with a delay of 0.5, an elapsed time of 0.499995 already
        // counts as reached.
        if (elapsed + kEpsilon < s.delay) {
            continue;
        }
        if (!s.started) {
            s.started = true;
            s.from = o->localScale();
        }
        // With a delay of 1 and a duration of 2, an elapsed time of 2 gives 0.5.
        double p = s.duration > 0 ? (elapsed - s.delay) / s.duration : 1.0;
        if (p + kEpsilon >= 1.0) {
            o->setLocalScale(s.to);
            s.cancelled = true;
            if (s.onComplete) {
                completed.push_back(std::move(s.onComplete));
            }
            continue;
        }
        float e = applyEase(s.ease, static_cast<float>(p));
        o->setLocalScale(s.from + (s.to - s.from) * e);
    }
    tweens_.erase(
        std::remove_if(tweens_.begin(), tweens_.end(), [](const TweenState& s) { return s.cancelled; }),
        tweens_.end());
    for (auto& fn : completed) {
        fn();
    }
}

}  // namespace platform
