/*
 * Places the camera behind a vehicle in every late frame, with damped heading and height but an
 * undamped flat distance. The target is read once, in onStart, after GameManager::onCreate has
 * chosen the vehicle.
 */
#include "gameplay/player_smooth_follow.h"

#include "gameplay/game_manager.h"

namespace gameplay {

using platform::Quat;
using platform::Vec3;

void PlayerSmoothFollow::onStart() {
    GameManager* gm = gameManager ? gameManager.get() : GameManager::Instance();
    // Replaces any target set in the scene.
    target = gm->vehicle;
}

void PlayerSmoothFollow::onLateFrame() {
    if (!target) {
        return;
    }
    float dt = world().time().deltaTime;
    Vec3 targetPosition = target->position();
    float wantedHeading = target->eulerAngles().y;
    float wantedHeight = targetPosition.y + height;

    platform::Object& camera = object();
    // Damping × dt is the share of the gap closed in this frame: 3 at 0.02 s closes 6 %. Headings
    // wrap at 360 degrees, hence lerpAngle here and plain lerp for the height.
    float heading = platform::math::lerpAngle(camera.eulerAngles().y, wantedHeading, rotationDamping * dt);
    float currentHeight = platform::math::lerp(camera.position().y, wantedHeight, heightDamping * dt);

    Vec3 behind = Quat::euler(0, heading, 0) * platform::kForward * distance;
    Vec3 position = targetPosition - behind;
    // The offset is flat, so replacing y keeps the horizontal distance exact however far the
    // height lags.
    position.y = currentHeight;
    Vec3 look = targetPosition - position;
    // A camera exactly on the target (distance 0, height 0) keeps its rotation.
    Quat rotation = look.lengthSquared() > 1e-8f ? Quat::lookRotation(look.normalized()) : camera.rotation();
    camera.setPositionAndRotation(position, rotation);
}

platform::Reflect<PlayerSmoothFollow> PlayerSmoothFollow::reflect() {
    return platform::Reflect<PlayerSmoothFollow>("PlayerSmoothFollow")
        .field("gameManager", &PlayerSmoothFollow::gameManager)
        .field("target", &PlayerSmoothFollow::target)
        .field("distance", &PlayerSmoothFollow::distance)
        .field("height", &PlayerSmoothFollow::height)
        .field("rotationDamping", &PlayerSmoothFollow::rotationDamping)
        .field("heightDamping", &PlayerSmoothFollow::heightDamping);
}

}  // namespace gameplay
