#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/anim/tween.h"
#include "platform/core/world.h"

namespace platform {

class Animation;
class Animator;

// One scale tween as the animation system keeps it.
struct TweenState {
    uint64_t id = 0;
    Ref<Object> target;
    Vec3 from;  // the scale when the delay ended
    Vec3 to;
    float duration = 0;     // s
    float delay = 0;        // s
    double startClock = 0;  // the clock's reading when the tween was made
    Ease ease = Tween::kDefaultEase;
    bool unscaled = false;
    bool started = false;
    bool cancelled = false;
    std::function<void()> onComplete;
};

// Advances clip animations, animators and tweens in the frame's animation step (after the late
// steps), in that order, each in the order it was enabled or started.
class AnimSystem final : public System {
public:
    explicit AnimSystem(World& world) : world_(world) {}

    void onAnimate() override;

    void add(Animation& a) { animations_.push_back(&a); }
    void remove(Animation& a);
    void add(Animator& a) { animators_.push_back(&a); }
    void remove(Animator& a);

    uint64_t addScaleTween(Object& object, Vec3 to, float seconds);
    // A live tween, or null once it finished or was cancelled.
    TweenState* findTween(uint64_t id);
    void cancelTweens(const Object& object);
    int tweenCount(const Object& object) const;
    int tweenCount() const;
    // Game time, or unscaled time.
    double clock(bool unscaled) const;

private:
    void advanceTweens();

    World& world_;
    std::vector<Animation*> animations_;
    std::vector<Animator*> animators_;
    std::vector<TweenState> tweens_;
    uint64_t nextTween_ = 1;
};

}  // namespace platform
