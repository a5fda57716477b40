/*
 * Makes materials from JSON text, or straight from a path that begins with "generated:".
 * loadMaterial reads the bytes and passes them to parseMaterial, which checks the settings through
 * a Reader and loads the textures they name from the same library. A key that is absent keeps the
 * Material's default and an unknown key is ignored, while the first bad value ends the parse with
 * null and a message, so no half-filled material is returned.
 */
#include "platform/render/material.h"

#include <utility>
#include <vector>

#include "platform/render/json_values.h"

namespace platform {
namespace {

using nlohmann::json;

// Holds references to the caller's library, path and error text, so it must not outlive the parse.
// Its readers return true for an absent or valid value, and false once `error` is set.
struct Reader {
    AssetLibrary& from;
    const std::string& path;
    std::string& error;

    // Returns false in every case, so a reader can end with `read || fail(...)` and pass the
    // failure on.
    bool fail(const std::string& key, const std::string& expected) {
        error = path + ": /" + key + ": expected " + expected;
        return false;
    }

    bool color(const json& doc, const char* key, Color& out) {
        // Must come before doc[key]: indexing a const JSON object with a missing key is undefined
        // behaviour.
        if (!doc.contains(key)) {
            return true;
        }
        return readColor(doc[key], out) || fail(key, "a colour [r, g, b, a] or \"#rrggbb\"");
    }

    bool vec2(const json& doc, const char* key, Vec2& out) {
        if (!doc.contains(key)) {
            return true;
        }
        return readVec2(doc[key], out) || fail(key, "[x, y]");
    }

    bool texture(const json& v, const std::string& key, std::shared_ptr<Texture>& out) {
        // An explicit null is valid and means no texture; it is not an error like a number or a
        // list.
        if (v.is_null()) {
            out = nullptr;
            return true;
        }
        if (!v.is_string()) {
            return fail(key, "the path of a texture or null");
        }
        std::string why;
        out = from.load<Texture>(v.get<std::string>(), why);
        if (!out) {
            return fail(key, "a texture that can be loaded (" + why + ")");
        }
        return true;
    }
};

}  // namespace

std::shared_ptr<Material> parseMaterial(AssetLibrary& from, const std::string& text, const std::string& path,
                                        std::string& error) {
    // The last argument turns exceptions off: broken text yields a discarded value, tested below.
    // The object test matters too, since `contains` is false on a list and `[]` would otherwise
    // pass as a material of defaults.
    json doc = json::parse(text, nullptr, false);
    Reader r{from, path, error};
    if (doc.is_discarded() || !doc.is_object()) {
        error = path + ": expected a JSON object of material settings";
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    if (doc.contains("shader")) {
        static const std::pair<const char*, Shader> kShaders[] = {{"standard", Shader::Standard},
                                                                  {"unlit", Shader::Unlit},
                                                                  {"skyGradient", Shader::SkyGradient},
                                                                  {"skyCube", Shader::SkyCube}};
        bool known = false;
        for (auto& [name, shader] : kShaders) {
            // The type is tested first because get<std::string>() throws on other types; a number
            // here ends in the same message as an unknown name.
            if (doc["shader"].is_string() && doc["shader"].get<std::string>() == name) {
                m->shader = shader;
                known = true;
            }
        }
        if (!known) {
            r.fail("shader", "\"standard\", \"unlit\", \"skyGradient\" or \"skyCube\"");
            return nullptr;
        }
    }
    // The chain stops at the first failure, so `error` names the earliest bad key in this order.
    if (!r.color(doc, "color", m->color) || !r.color(doc, "emission", m->emission) ||
        !r.color(doc, "skyTop", m->skyTop) || !r.color(doc, "skyHorizon", m->skyHorizon) ||
        !r.color(doc, "skyBottom", m->skyBottom) || !r.vec2(doc, "tiling", m->tiling) ||
        !r.vec2(doc, "offset", m->offset)) {
        return nullptr;
    }
    if (doc.contains("smoothness")) {
        if (!doc["smoothness"].is_number()) {
            r.fail("smoothness", "a number from 0 to 1");
            return nullptr;
        }
        // Numbers out of range are clamped, not refused: 1.7 becomes 1.
        m->smoothness = math::clamp01(doc["smoothness"].get<float>());
    }
    if (doc.contains("mainTexture") && !r.texture(doc["mainTexture"], "mainTexture", m->mainTexture)) {
        return nullptr;
    }
    if (doc.contains("cubeFaces")) {
        const json& faces = doc["cubeFaces"];
        if (!faces.is_array() || faces.size() != 6) {
            r.fail("cubeFaces", "six texture paths (+x, -x, +y, -y, +z, -z)");
            return nullptr;
        }
        for (size_t i = 0; i < 6; ++i) {
            // The index goes into the key, so a bad third face is reported as /cubeFaces/2. A null
            // face is accepted.
            if (!r.texture(faces[i], "cubeFaces/" + std::to_string(i), m->cubeFaces[i])) {
                return nullptr;
            }
        }
    }
    return m;
}

std::shared_ptr<Material> loadMaterial(AssetLibrary& from, const std::string& path, std::string& error) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (path.rfind("generated:", 0) == 0) {
        // A plain material over a generated texture, so a scene can use a pattern without a file.
        std::string why;
        // The whole path goes to the texture loader, prefix included.
        auto texture = from.load<Texture>(path, why);
        if (!texture) {
            error = why;
            return nullptr;
        }
        auto m = std::make_shared<Material>();
        m->mainTexture = std::move(texture);
        return m;
    }
    std::vector<uint8_t> bytes;
    if (!from.read(path, bytes, error)) {
        return nullptr;
    }
    return parseMaterial(from, std::string(bytes.begin(), bytes.end()), path, error);
}

}  // namespace platform
