#pragma once

namespace platform {
class World;
}

namespace app {

// The level of a first launch: Medium.
inline constexpr int kFirstQualityLevel = 1;

// Starts the run at the level the last run was switched to (Medium on a first launch; a stored
// index outside the quality table is clamped to it) and stores every later switch.
// The world's store keeps it; the run ends the remembering (onSwitch({})) before the world goes.
void rememberQualityLevel(platform::World& world);

}  // namespace app
