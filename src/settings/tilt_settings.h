#pragma once

#include <cstdint>

#include "platform/core/math.h"

namespace platform {
class Prefs;
class World;
namespace vehicle {
class VehicleInput;
}
}  // namespace platform

namespace settings {

// The player's tilt calibration (the attitude the device is held in to drive straight) and tilt
// sensitivity, kept in the preference store and handed to the vehicle's input.
struct TiltSettings {
    static constexpr int32_t kMinSensitivity = 50;
    static constexpr int32_t kMaxSensitivity = 200;
    static constexpr int32_t kDefaultSensitivity = 100;

    // The stored level reading; face up, (0, 0, -1), when none or an unreadable one is stored.
    static platform::Vec3 storedLevel(platform::Prefs& store);
    // Stores a reading as the level; a reading without length or with a part that is not a
    // number is refused (with a log line) and the stored level stays.
    static bool storeLevel(platform::Prefs& store, platform::Vec3 reading);
    // Percent, clamped to the slider's range; the default when none is stored.
    static int32_t storedSensitivity(platform::Prefs& store);
    static void storeSensitivity(platform::Prefs& store, int32_t percent);

    // Gives one vehicle input the stored level and sensitivity.
    static void applyTo(platform::Prefs& store, platform::vehicle::VehicleInput& input);
    // The same for every active vehicle input of the world (the player's vehicle in a level).
    static void applyToVehicles(platform::World& world);
};

}  // namespace settings
