/*
 * Turns the JSON settings of a scene into a RenderSettings, checking the sky, then the ambient
 * colour, then the fog, and stopping at the first value that is wrong. Errors name the place in
 * the file as a path such as /settings/fog/start.
 */
#include "platform/render/render_settings.h"

#include "platform/render/json_values.h"

namespace platform {

bool readRenderSettings(AssetLibrary& assets, const nlohmann::json& settings, RenderSettings& out,
                        std::string& error) {
    if (!settings.is_object()) {
        error = "/settings: expected an object";
        return false;
    }
    // Everything is read into this fresh copy and moved to `out` only at the end, so a failure
    // halfway changes nothing. A missing key therefore gives the default, not the value `out` held
    // before.
    RenderSettings r;
    // A null sky counts as no sky. The contains test has to come first, because indexing a const
    // json object with a missing key is undefined.
    if (settings.contains("sky") && !settings["sky"].is_null()) {
        const auto& sky = settings["sky"];
        if (!sky.is_string()) {
            error = "/settings/sky: expected the path of a material";
            return false;
        }
        std::string why;
        r.sky = assets.load<Material>(sky.get<std::string>(), why);
        if (!r.sky) {
            error = "/settings/sky: the material \"" + sky.get<std::string>() + "\" cannot be loaded: " + why;
            return false;
        }
    }
    if (settings.contains("ambient") && !readColor(settings["ambient"], r.ambientColor)) {
        error = "/settings/ambient: expected a colour [r, g, b, a] or \"#rrggbb\"";
        return false;
    }
    if (settings.contains("fog")) {
        const auto& fog = settings["fog"];
        if (!fog.is_object()) {
            error = "/settings/fog: expected {\"color\": colour, \"start\": m, \"end\": m}";
            return false;
        }
        // The object's presence is the switch: an empty {} gives fog from 80 m to 400 m in the
        // default colour.
        r.fog = true;
        if (fog.contains("color") && !readColor(fog["color"], r.fogColor)) {
            error = "/settings/fog/color: expected a colour [r, g, b, a] or \"#rrggbb\"";
            return false;
        }
        for (auto [key, field] : {std::pair{"start", &r.fogStart}, std::pair{"end", &r.fogEnd}}) {
            if (fog.contains(key)) {
                if (!fog[key].is_number()) {
                    error = std::string("/settings/fog/") + key + ": expected metres";
                    return false;
                }
                *field = fog[key].get<float>();
            }
        }
    }
    out = std::move(r);
    return true;
}

}  // namespace platform
