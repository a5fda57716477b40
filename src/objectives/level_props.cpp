/*
 * Moves the props of a level: barriers that react to a vehicle body, a fork-lift, spinning objects
 * and delayed animations. Barrier and AnimationDelay fetch their animation once at start and log a
 * warning when a clip cannot be played, while ForkLift and ObjectRotation scale their speed by the
 * frame time so that motion does not depend on the frame rate.
 */
#include "objectives/level_props.h"

#include "platform/anim/animation.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"

namespace objectives {
namespace {

bool isBody(platform::Collider& other) {
    return other.object().compareTag("Body Collider");
}

}  // namespace

void Barrier::onStart() {
    animation = getComponent<platform::Animation>();
}

void Barrier::onTriggerEnter(platform::Collider& other) {
    if (isBody(other)) {
        play("Barrier Open");
    }
}

void Barrier::onTriggerExit(platform::Collider& other) {
    if (isBody(other)) {
        play("Barrier Close");
    }
}

void Barrier::play(const char* clip) {
    // A missing animation and a clip that Play refuses end in the same warning; the level carries
    // on either way.
    if (!animation || !animation->Play(clip)) {
        platform::log::warn("objectives", "barrier \"" + object().name() + "\" has no clip \"" + clip + "\"");
    }
}

void ForkLift::onFrame() {
    if (!lifter) {
        return;
    }
    float step = speed * world().time().deltaTime;
    // Turning the up vector by the local rotation gives the axis in the parent's space, the space
    // setLocalPosition works in. A tilted lifter therefore slides along its tilt, while the limits
    // still look at y alone.
    platform::Vec3 axis = lifter->localRotation() * platform::kUp;
    // The height is tested before the step, so the last step may pass the limit: an upright lifter
    // at 2.49 with a step of 0.1 ends at 2.59 and then stops.
    if (up && lifter->localPosition().y < kTop) {
        lifter->setLocalPosition(lifter->localPosition() + axis * step);
    }
    // The position is read afresh, so with both flags set between the limits the two steps cancel
    // out.
    if (down && lifter->localPosition().y > kBottom) {
        lifter->setLocalPosition(lifter->localPosition() - axis * step);
    }
}

void ObjectRotation::onFrame() {
    // At a speed of 90 and a frame of 0.02 s this is 1.8 degrees. With several axes set, the turns
    // are applied one after another, x first, and that order affects the result.
    float angle = speed * world().time().deltaTime;
    if (x) {
        object().rotate({angle, 0, 0});
    }
    if (y) {
        object().rotate({0, angle, 0});
    }
    if (z) {
        object().rotate({0, 0, angle});
    }
}

void AnimationDelay::onStart() {
    animation = getComponent<platform::Animation>();
    // The method is named by a string, so renaming playAnimation means changing this text too.
    invoke("playAnimation", delay);
}

void AnimationDelay::playAnimation() {
    if (!animationClip) {
        return;
    }
    if (!animation || !animation->Play(animationClip->name)) {
        platform::log::warn("objectives", "\"" + object().name() + "\" cannot play clip \"" +
                                              animationClip->name + "\": its animation does not hold it");
    }
}

platform::Reflect<Barrier> Barrier::reflect() {
    return platform::Reflect<Barrier>("Barrier").field("animation", &Barrier::animation);
}

platform::Reflect<ForkLift> ForkLift::reflect() {
    return platform::Reflect<ForkLift>("ForkLift")
        .field("lifter", &ForkLift::lifter)
        .field("speed", &ForkLift::speed)
        .field("up", &ForkLift::up)
        .field("down", &ForkLift::down)
        .method("lifterMoveUp", &ForkLift::lifterMoveUp)
        .method("lifterMoveDown", &ForkLift::lifterMoveDown);
}

platform::Reflect<ObjectRotation> ObjectRotation::reflect() {
    return platform::Reflect<ObjectRotation>("ObjectRotation")
        .field("speed", &ObjectRotation::speed)
        .field("x", &ObjectRotation::x)
        .field("y", &ObjectRotation::y)
        .field("z", &ObjectRotation::z);
}

platform::Reflect<AnimationDelay> AnimationDelay::reflect() {
    return platform::Reflect<AnimationDelay>("AnimationDelay")
        .field("animation", &AnimationDelay::animation)
        .field("animationClip", &AnimationDelay::animationClip)
        .field("delay", &AnimationDelay::delay)
        .method("playAnimation", &AnimationDelay::playAnimation);
}

}  // namespace objectives
