#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/math.h"
#include "platform/render/material.h"

namespace platform {

// The look of the running scene: sky, ambient light and fog.
struct RenderSettings {
    std::shared_ptr<Material> sky;  // the sky material; null: cameras clear to their background colour
    Color ambientColor{0.4f, 0.4f, 0.45f, 1};  // light that reaches every surface
    bool fog = false;
    Color fogColor{0.7f, 0.8f, 0.9f, 1};
    float fogStart = 80;  // m from the camera where fog begins
    float fogEnd = 400;   // m where fog hides everything
};

// Reads a scene file's "settings" object: {"sky": "materials/sky_day.json", "ambient": colour,
// "fog": {"color": colour, "start": m, "end": m}}. Keys that are missing keep their defaults; a
// "fog" object turns fog on. False, with the key and what was expected in `error`, when a value
// is malformed or the sky cannot be loaded from `assets`; `out` is then unchanged.
bool readRenderSettings(AssetLibrary& assets, const nlohmann::json& settings, RenderSettings& out,
                        std::string& error);

}  // namespace platform
