#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/world.h"

namespace gameplay {
class DrivingLine;
class GameManager;
}  // namespace gameplay

namespace platform::vehicle {
class MobileInput;
}

namespace app {

// What the autopilot's thumbs do on the on-screen controls in one frame.
struct DriveCommand {
    float steer = 0;  // -1..1, +1 to the right
    bool throttle = false;
    bool brake = false;
    bool boost = false;
};

// The steering (-1..1, +1 right) that turns a vehicle at `position` heading along `forward`
// towards `target`: the flat angle between the two over `fullLockDegrees`, clamped.
float steerTowards(platform::Vec3 position, platform::Vec3 forward, platform::Vec3 target,
                   float fullLockDegrees);

// Pedals that hold `targetKmh` at `speedKmh`: throttle below it, brake when well above it (never
// near standstill, where the brake pedal reverses), coast in between.
DriveCommand pedalsFor(float speedKmh, float targetKmh);

// How far ahead along the line the autopilot aims, m: farther at speed, for a calm line.
float lookAheadDistance(float speedKmh);

// Drives the player's vehicle along its level's driving line through the scene's on-screen
// controls (MobileInput), as a player's thumbs would: steering, throttle, brake and boost, and
// the HUD's reset when the vehicle is stuck. It takes over in every gameplay scene loaded after
// it is enabled, and lets go of the controls while the game is paused or the level has ended.
class Autopilot final : public platform::System {
public:
    explicit Autopilot(platform::World& world) : world_(world) {}

    void onInput() override;
    void onSceneLoaded(const std::string& name) override;

    // The vehicle has reached the end of the level's driving line (or the level has none).
    bool finished() const { return finished_; }
    // Times the autopilot pressed the reset button in this scene.
    int resets() const { return resets_; }
    const DriveCommand& lastCommand() const { return command_; }

private:
    void release();
    DriveCommand drive(gameplay::DrivingLine& line, platform::Object& vehicle, float dt);

    platform::World& world_;
    platform::Ref<gameplay::GameManager> gameManager_;
    platform::Ref<platform::vehicle::MobileInput> pad_;
    int32_t segment_ = 0;
    float stuckSeconds_ = 0;
    bool finished_ = false;
    int resets_ = 0;
    DriveCommand command_;
};

// Lets the autopilot drive from now on, in this scene and every later one.
Autopilot& enableAutopilot(platform::World& world);

}  // namespace app
