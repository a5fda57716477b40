/*
 * Eases a camera object towards a computed pose behind and above a target. chasePose depends only
 * on its arguments; the component passes it a heading that is already smoothed and then smooths
 * the position as well, so a sharp turn is softened twice. onStart puts the camera straight on the
 * pose, so the view does not glide in from its scene position, and heading_ carries the followed
 * direction from frame to frame.
 */
#include "gameplay/follow_camera.h"

#include <cmath>

#include "gameplay/game_manager.h"

namespace gameplay {

using platform::Quat;
using platform::Vec3;

namespace {

// Below a flat length of 0.001 (1e-6 squared) the direction would be mostly rounding noise, so the
// fallback is returned as it is.
Vec3 flatHeading(Vec3 v, Vec3 fallback) {
    Vec3 f{v.x, 0, v.z};
    return f.lengthSquared() > 1e-6f ? f.normalized() : fallback;
}

}  // namespace

ChasePose chasePose(Vec3 target, Vec3 heading, float distance, float height, float lookHeight) {
    Vec3 back = flatHeading(heading, platform::kForward);
    ChasePose pose;
    pose.position = target - back * distance + platform::kUp * height;
    Vec3 look = target + platform::kUp * lookHeight - pose.position;
    pose.rotation = look.lengthSquared() > 1e-8f ? Quat::lookRotation(look.normalized()) : Quat::identity();
    return pose;
}

void FollowCamera::onStart() {
    if (!target) {
        target = GameManager::Instance()->vehicle;
    }
    if (target) {
        heading_ = flatHeading(target->forward(), heading_);
        ChasePose pose = chasePose(target->position(), heading_, distance, height, lookHeight);
        object().setPositionAndRotation(pose.position, pose.rotation);
    }
}

void FollowCamera::onLateFrame() {
    if (!target || !target->activeInHierarchy()) {
        return;
    }
    float dt = world().time().deltaTime;
    if (dt <= 0) {
        return;
    }
    Vec3 wanted = flatHeading(target->forward(), heading_);
    // The factor 1 - exp(-k × dt) keeps the easing independent of frame rate: sharpness 4 at 0.02
    // s closes about 7.7 % of the gap. Nearly opposite headings can blend to almost zero, and then
    // the wanted one is taken.
    heading_ = flatHeading(platform::math::lerp(heading_, wanted, 1 - std::exp(-turnSharpness * dt)), wanted);
    ChasePose pose = chasePose(target->position(), heading_, distance, height, lookHeight);
    Vec3 position = platform::math::lerp(object().position(), pose.position, 1 - std::exp(-followSharpness * dt));
    // Aimed from the eased position, not from the ideal pose, so the target stays centred while
    // the camera lags.
    Vec3 look = target->position() + platform::kUp * lookHeight - position;
    Quat rotation = look.lengthSquared() > 1e-8f ? Quat::lookRotation(look.normalized()) : pose.rotation;
    object().setPositionAndRotation(position, rotation);
}

platform::Reflect<FollowCamera> FollowCamera::reflect() {
    return platform::Reflect<FollowCamera>("FollowCamera")
        .field("target", &FollowCamera::target)
        .field("distance", &FollowCamera::distance)
        .field("height", &FollowCamera::height)
        .field("lookHeight", &FollowCamera::lookHeight)
        .field("followSharpness", &FollowCamera::followSharpness)
        .field("turnSharpness", &FollowCamera::turnSharpness);
}

}  // namespace gameplay
