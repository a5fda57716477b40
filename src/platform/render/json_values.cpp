/*
 * Reads colours and vectors from JSON values, reporting a wrong type or length by returning false.
 * Each reader fills a local array first and assigns `out` only after everything has parsed, so a
 * failed read leaves the caller's default intact.
 */
#include "platform/render/json_values.h"

#include <cstdlib>

namespace platform {
namespace {

// May fail after writing some elements, so callers pass a scratch array. Elements past the end of
// a shorter array keep their preset values.
bool readFloats(const nlohmann::json& v, float* out, size_t minCount, size_t maxCount) {
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) {
        return false;
    }
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) {
            return false;
        }
        out[i] = v[i].get<float>();
    }
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

bool readColor(const nlohmann::json& v, Color& out) {
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') {
            return false;
        }
        float c[4] = {1, 1, 1, 1};
        // Each pass reads the two digits after position i: "#FF8000" runs with i = 0, 2, 4 and
        // gives 1, 128/255 and 0, leaving alpha at 1.
        for (size_t i = 0; i + 1 < s.size(); i += 2) {
            int hi = hexDigit(s[i + 1]);
            int lo = hexDigit(s[i + 2]);
            if (hi < 0 || lo < 0) {
                return false;
            }
            c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    // Array numbers are taken as they are, neither divided by 255 nor clamped.
    float c[4] = {1, 1, 1, 1};
    if (!readFloats(v, c, 3, 4)) {
        return false;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

bool readVec2(const nlohmann::json& v, Vec2& out) {
    float c[2] = {0, 0};
    if (!readFloats(v, c, 2, 2)) {
        return false;
    }
    out = {c[0], c[1]};
    return true;
}

bool readVec3(const nlohmann::json& v, Vec3& out) {
    float c[3] = {0, 0, 0};
    if (!readFloats(v, c, 3, 3)) {
        return false;
    }
    out = {c[0], c[1], c[2]};
    return true;
}

}  // namespace platform
