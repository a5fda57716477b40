/*
 * Turns the vehicle's place on the driving line into presses on the on-screen controls at each
 * input step. onInput finds the scene's manager and pad, lets go while play is halted, and
 * otherwise passes the command from drive to the pad. drive projects the vehicle onto the line,
 * takes a target speed and an aim point from there, and gives them to the three free functions for
 * pedals, aim distance and steering. The segment found last and the stuck time carry over between
 * frames until a scene load clears them.
 */
#include "app/autopilot.h"

#include <cmath>

#include "gameplay/driving_line.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_manager.h"
#include "gameplay/ui_manager.h"
#include "menus/help_dialogue.h"
#include "platform/vehicle/mobile_input.h"
#include "platform/vehicle/vehicle_root.h"

namespace app {

using platform::Vec3;

namespace {

constexpr float kFullLockDegrees = 22;     // heading error that asks for full steering
constexpr float kBrakingDeceleration = 5;  // m/s² the line's speeds are planned with
constexpr float kSpeedLookDistance = 90;   // m of line ahead whose speeds are respected
constexpr float kStuckKmh = 3;             // slower than this with the throttle held is stuck
constexpr float kStuckSeconds = 4;         // stuck this long: press the reset button
constexpr float kEndOfLineMetres = 4;      // this close to the last point: stop

}  // namespace

float steerTowards(Vec3 position, Vec3 forward, Vec3 target, float fullLockDegrees) {
    Vec3 to = target - position;
    // A target straight above or below, or a vertical forward vector, has no flat direction, so
    // the wheel stays centred.
    if (to.x * to.x + to.z * to.z < 1e-6f || forward.x * forward.x + forward.z * forward.z < 1e-6f) {
        return 0;
    }
    // With x first, atan2 measures from +z towards +x, so a positive error steers right. Heading 0
    // and a target at 11 degrees give 11 / 22 = 0.5 of full lock.
    float heading = std::atan2(forward.x, forward.z) * platform::kRadToDeg;
    float wanted = std::atan2(to.x, to.z) * platform::kRadToDeg;
    float error = platform::math::deltaAngle(heading, wanted);
    float lock = fullLockDegrees > 0 ? fullLockDegrees : 1;
    return platform::math::clamp(error / lock, -1, 1);
}

DriveCommand pedalsFor(float speedKmh, float targetKmh) {
    DriveCommand c;
    // For a target of 60 km/h the throttle is held below 59 and the brake above 66. The gap
    // between them stops the pedals from flickering.
    c.throttle = speedKmh < targetKmh - 1;
    c.brake = speedKmh > targetKmh + 6 && speedKmh > 8;
    return c;
}

float lookAheadDistance(float speedKmh) {
    // Half a second of travel plus 5 m: 72 km/h is 20 m/s, which gives 15 m. The lower limit holds
    // up to 7.2 km/h and the upper one from 122.4 km/h.
    return platform::math::clamp(5 + 0.5f * speedKmh / 3.6f, 6, 22);
}

void Autopilot::onSceneLoaded(const std::string& name) {
    (void)name;
    // Emptied so that onInput looks both up again in the new scene.
    gameManager_ = nullptr;
    pad_ = nullptr;
    segment_ = 0;
    stuckSeconds_ = 0;
    finished_ = false;
    resets_ = 0;
    command_ = {};
}

void Autopilot::release() {
    command_ = {};
    if (pad_) {
        pad_->ReleaseAll();
        pad_->SetSteer(0);
    }
}

void Autopilot::onInput() {
    if (!gameManager_) {
        gameManager_ = world_.findFirst<gameplay::GameManager>();
    }
    if (!pad_) {
        pad_ = world_.findFirst<platform::vehicle::MobileInput>();
    }
    if (!gameManager_ || !pad_) {
        return;
    }
    // As a player would, it reads the help panel of the first level and goes ("Let's Go").
    if (menus::HelpDialogue* help = world_.findFirst<menus::HelpDialogue>(); help && help->isShown()) {
        help->HideDialogue();
    }
    gameplay::GameManager& gm = *gameManager_;
    platform::Object* vehicle = gm.vehicle.get();
    if (gm.UpdatePause || gm.gamePause || world_.time().timeScale <= 0 || !vehicle ||
        !vehicle->activeInHierarchy() || !gm.levelManager) {
        release();
        return;
    }
    auto* line = gm.levelManager->object().getComponentInChildren<gameplay::DrivingLine>();
    if (!line || line->segmentCount() == 0) {
        finished_ = true;
        release();
        return;
    }
    command_ = drive(*line, *vehicle, world_.time().unscaledDeltaTime);
    pad_->SetSteer(command_.steer);
    command_.throttle ? pad_->ThrottleDown() : pad_->ThrottleUp();
    command_.brake ? pad_->BrakeDown() : pad_->BrakeUp();
    command_.boost ? pad_->BoostDown() : pad_->BoostUp();
}

DriveCommand Autopilot::drive(gameplay::DrivingLine& line, platform::Object& vehicle, float dt) {
    auto* root = vehicle.getComponent<platform::vehicle::VehicleRoot>();
    float speedKmh = root ? root->forwardSpeed() * 3.6f : 0;
    // The search is given the segment before the last one found, so progress continues from there
    // instead of from the whole line.
    gameplay::LinePlace place = line.project(vehicle.position(), segment_ - 1, 4);
    segment_ = place.segment;
    if (line.distanceLeft(place) < kEndOfLineMetres) {
        // Stays set until the next scene load. The stop command leaves the wheel centred and the
        // throttle up.
        finished_ = true;
        DriveCommand stop;
        stop.brake = speedKmh > 1;
        return stop;
    }
    float targetKmh = line.safeSpeedKmh(place, kBrakingDeceleration, kSpeedLookDistance);
    DriveCommand c = pedalsFor(speedKmh, targetKmh);
    Vec3 aim = line.pointAhead(place, lookAheadDistance(std::max(0.0f, speedKmh)));
    c.steer = steerTowards(vehicle.position(), vehicle.forward(), aim, kFullLockDegrees);
    c.boost = c.throttle && line.boostAt(place.segment);

    // Wedged against a wall or lying on its roof: a player would press the reset button.
    stuckSeconds_ = c.throttle && std::abs(speedKmh) < kStuckKmh ? stuckSeconds_ + dt : 0;
    // The time must build up without a break: one frame without throttle, or at 3 km/h or more,
    // starts it again from zero.
    if (stuckSeconds_ > kStuckSeconds && gameManager_->uiManager) {
        gameManager_->uiManager->ResetCar();
        // The reset may move the vehicle far from the old segment, so this projection is not tied
        // to it.
        segment_ = line.project(vehicle.position()).segment;
        stuckSeconds_ = 0;
        ++resets_;
    }
    return c;
}

Autopilot& enableAutopilot(platform::World& world) {
    return world.system<Autopilot>();
}

}  // namespace app
