#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/math.h"

namespace platform {

// Reads the colour and vector notations of the game's data files: [r, g, b, a] (0–1, alpha
// optional), "#rrggbb" or "#rrggbbaa"; [x, y] and [x, y, z]. False when the value has another form.
bool readColor(const nlohmann::json& v, Color& out);
bool readVec2(const nlohmann::json& v, Vec2& out);
bool readVec3(const nlohmann::json& v, Vec3& out);

}  // namespace platform
