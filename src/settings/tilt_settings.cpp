/*
 * Keeps the tilt level in the store as three numbers in one text, and the sensitivity as a whole
 * percent. Both are checked when written and again when read, so a damaged entry cannot reach the
 * vehicle's input; applyTo hands over the checked values.
 */
#include "settings/tilt_settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/core/chars.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/store/prefs.h"
#include "platform/vehicle/vehicle_input.h"
#include "progress/keys.h"

namespace settings {
namespace {

constexpr platform::Vec3 kFaceUp{0, 0, -1};

// A vector of almost no length gives no direction, so it is refused, as are lengths of 100 or
// more. Face up, with length 1, passes.
bool usable(platform::Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && v.length() > 1e-3f &&
           v.length() < 100;
}

std::string number(float v) {
    char buffer[32];
    auto r = platform::toChars(buffer, buffer + sizeof buffer, v);
    // The end comes from the conversion's result, so the buffer needs no terminating zero.
    return std::string(buffer, r.ptr);
}

}  // namespace

platform::Vec3 TiltSettings::storedLevel(platform::Prefs& store) {
    std::string text = store.getString(progress::kTiltLevel, "");
    float parts[3] = {0, 0, 0};
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 3; ++i) {
        while (at < end && *at == ' ') {
            ++at;
        }
        auto r = platform::fromChars(at, end, parts[i]);
        if (r.ec != std::errc()) {
            return kFaceUp;
        }
        at = r.ptr;
    }
    platform::Vec3 level{parts[0], parts[1], parts[2]};
    // All the text must be used up: "0 0 -1" is accepted, but "0 0 -1 5" falls back to face up.
    return at == end && usable(level) ? level : kFaceUp;
}

bool TiltSettings::storeLevel(platform::Prefs& store, platform::Vec3 reading) {
    if (!usable(reading)) {
        platform::log::warn("settings", "tilt not calibrated: the device's reading is not usable");
        return false;
    }
    store.setString(progress::kTiltLevel,
                    number(reading.x) + " " + number(reading.y) + " " + number(reading.z));
    return true;
}

// Clamped on reading too, so a stored 500 comes out as 200.
int32_t TiltSettings::storedSensitivity(platform::Prefs& store) {
    return std::clamp(store.getInt(progress::kTiltSensitivity, kDefaultSensitivity), kMinSensitivity,
                      kMaxSensitivity);
}

void TiltSettings::storeSensitivity(platform::Prefs& store, int32_t percent) {
    store.setInt(progress::kTiltSensitivity, std::clamp(percent, kMinSensitivity, kMaxSensitivity));
}

void TiltSettings::applyTo(platform::Prefs& store, platform::vehicle::VehicleInput& input) {
    input.tiltLevel = storedLevel(store);
    // The input takes a factor, not a percent: 150 becomes 1.5.
    input.tiltSensitivity = static_cast<float>(storedSensitivity(store)) / 100.0f;
}

void TiltSettings::applyToVehicles(platform::World& world) {
    for (auto* input : world.findAll<platform::vehicle::VehicleInput>()) {
        applyTo(platform::prefs(world), *input);
    }
}

}  // namespace settings
