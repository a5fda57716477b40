#pragma once

#include <memory>

#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace platform {
class Animation;
class AnimationClip;
}  // namespace platform

namespace objectives {

// A boom barrier: opens for a vehicle body (tag "Body Collider") driving into its volume and
// closes when it has left, with the clips "Barrier Open" and "Barrier Close".
class Barrier final : public platform::Behaviour {
public:
    platform::Ref<platform::Animation> animation;  // taken from this object before the first frame

    static platform::Reflect<Barrier> reflect();

protected:
    void onStart() override;
    void onTriggerEnter(platform::Collider& other) override;
    void onTriggerExit(platform::Collider& other) override;

private:
    void play(const char* clip);
};

// A fork-lift whose lifter rises while `up` is set and sinks while `down` is set, between the
// heights 2.5 and -1 in its parent's space (tested before each step).
class ForkLift final : public platform::Behaviour {
public:
    static constexpr float kTop = 2.5f;
    static constexpr float kBottom = -1;

    platform::Ref<platform::Object> lifter;  // the part that moves
    float speed = 0;                         // m/s along the lifter's own up axis
    bool up = false;                         // raise while set
    bool down = false;                       // lower while set

    void lifterMoveUp(bool value) { up = value; }
    void lifterMoveDown(bool value) { down = value; }

    static platform::Reflect<ForkLift> reflect();

protected:
    void onFrame() override;
};

// Spins its object about its own axes at a steady rate of game time.
class ObjectRotation final : public platform::Behaviour {
public:
    float speed = 0;  // degrees per second
    bool x = false;   // about the object's own x axis
    bool y = false;
    bool z = false;

    static platform::Reflect<ObjectRotation> reflect();

protected:
    void onFrame() override;
};

// Plays a clip on its object's animation after a delay of game time.
class AnimationDelay final : public platform::Behaviour {
public:
    platform::Ref<platform::Animation> animation;            // taken from this object before the first frame
    std::shared_ptr<platform::AnimationClip> animationClip;  // may be empty: then nothing plays
    float delay = 0;                                         // s before it plays

    void playAnimation();

    static platform::Reflect<AnimationDelay> reflect();

protected:
    void onStart() override;
};

}  // namespace objectives
