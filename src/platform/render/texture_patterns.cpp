#include "platform/render/texture_patterns.h"

#include <cmath>
#include <cstdint>

#include "platform/core/math.h"

namespace platform {
namespace {

constexpr int kSize = 256;

struct Rgb {
    float r, g, b;
};

Rgb mix(Rgb a, Rgb b, float t) {
    t = math::clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb shade(Rgb c, float f) {
    return {c.r * f, c.g * f, c.b * f};
}

uint32_t hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float lattice(int x, int y, int period, uint32_t seed) {
    auto wrap = [period](int v) { return static_cast<uint32_t>(((v % period) + period) % period); };
    return static_cast<float>(hash(wrap(x), wrap(y), seed) & 0xffffu) / 65535.0f;
}

// Value noise that repeats every `period` cells; the picture holds a whole number of periods.
float noise(float u, float v, int period, uint32_t seed) {
    float x = u * static_cast<float>(period);
    float y = v * static_cast<float>(period);
    int x0 = static_cast<int>(std::floor(x));
    int y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0);
    float fy = y - static_cast<float>(y0);
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = lattice(x0, y0, period, seed);
    float b = lattice(x0 + 1, y0, period, seed);
    float c = lattice(x0, y0 + 1, period, seed);
    float d = lattice(x0 + 1, y0 + 1, period, seed);
    return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
}

float fbm(float u, float v, int basePeriod, int octaves, uint32_t seed) {
    float sum = 0;
    float amp = 0.5f;
    float norm = 0;
    int period = basePeriod;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * noise(u, v, period, seed + static_cast<uint32_t>(i) * 101u);
        norm += amp;
        amp *= 0.5f;
        period *= 2;
    }
    return sum / norm;
}

using Painter = Rgb (*)(float u, float v, int px, int py);

Rgb asphalt(float u, float v, int px, int py) {
    float base = fbm(u, v, 8, 5, 11);
    float grain = lattice(px, py, kSize, 12);
    float speck = grain > 0.97f ? 0.25f : (grain < 0.03f ? -0.12f : 0.0f);
    float f = 0.78f + 0.35f * base + 0.12f * (grain - 0.5f) + speck;
    return shade({0.22f, 0.22f, 0.24f}, f);
}

Rgb grass(float u, float v, int px, int py) {
    float patches = fbm(u, v, 4, 4, 21);
    float blades = noise(u * 1.0f, v, 64, 22) * 0.6f + lattice(px, py, kSize, 23) * 0.4f;
    Rgb dark{0.16f, 0.36f, 0.10f};
    Rgb light{0.36f, 0.58f, 0.18f};
    Rgb dry{0.52f, 0.55f, 0.25f};
    Rgb c = mix(dark, light, blades);
    return mix(c, dry, (patches - 0.6f) * 2.0f);
}

Rgb sand(float u, float v, int px, int py) {
    float warp = fbm(u, v, 4, 3, 31);
    float ripple = 0.5f + 0.5f * std::sin((v * 12.0f + warp * 2.0f) * 2.0f * kPi);
    float grain = lattice(px, py, kSize, 32);
    Rgb base{0.80f, 0.70f, 0.50f};
    return shade(base, 0.88f + 0.10f * ripple + 0.10f * (grain - 0.5f) + 0.08f * (warp - 0.5f));
}

Rgb concrete(float u, float v, int px, int py) {
    float blotch = fbm(u, v, 4, 5, 41);
    float grain = lattice(px, py, kSize, 42);
    int jx = px % 128;
    int jy = py % 128;
    bool joint = jx < 2 || jy < 2;
    float f = 0.86f + 0.18f * (blotch - 0.5f) + 0.08f * (grain - 0.5f) - (joint ? 0.22f : 0.0f);
    return shade({0.62f, 0.62f, 0.60f}, f);
}

Rgb checker(float, float, int px, int py) {
    bool on = ((px / 32) + (py / 32)) % 2 == 0;
    return on ? Rgb{0.92f, 0.92f, 0.92f} : Rgb{0.18f, 0.18f, 0.20f};
}

Rgb stripes(float, float, int px, int py) {
    // Diagonal bands: the 64-pixel period divides the picture, so the bands meet at the edges.
    int band = ((px + py) / 32) % 2;
    return band == 0 ? Rgb{0.95f, 0.75f, 0.08f} : Rgb{0.08f, 0.08f, 0.08f};
}

// Kerbs and striped barriers: a red and a white block side by side along u, so that each face (or
// each step of an arc) shows one of each.
Rgb kerb(float, float, int px, int) {
    return px < kSize / 2 ? Rgb{0.82f, 0.1f, 0.08f} : Rgb{0.94f, 0.94f, 0.92f};
}

// A corner sign's arrow: one black ">" on yellow, pointing to +u; a negative tiling mirrors it.
Rgb chevron(float u, float v, int, int) {
    float tail = 0.64f - 0.8f * std::abs(v - 0.5f);
    bool arrow = u > tail && u < tail + 0.26f && v > 0.08f && v < 0.92f;
    return arrow ? Rgb{0.08f, 0.08f, 0.08f} : Rgb{0.98f, 0.78f, 0.08f};
}

Rgb water(float u, float v, int, int) {
    // Crests run across the picture a whole number of times and are bent by repeating noise, so
    // the texture tiles; bright glints sit on the crests.
    float warp = fbm(u, v, 4, 3, 51);
    float wave = 0.5f + 0.5f * std::sin((v * 8.0f + u * 2.0f + warp * 3.0f) * 2.0f * kPi);
    float chop = fbm(u, v, 8, 3, 52);
    Rgb deep{0.07f, 0.27f, 0.45f};
    Rgb shallow{0.16f, 0.46f, 0.62f};
    Rgb c = mix(deep, shallow, wave * 0.7f + (chop - 0.5f) * 0.8f);
    float glint = math::clamp01((wave - 0.9f) * 10.0f) * math::clamp01((chop - 0.45f) * 4.0f);
    return mix(c, {0.85f, 0.93f, 0.97f}, glint * 0.8f);
}

// Foam along a shore: white and broken at u = 0 (the water's edge), thinning out into the water's
// own mean colour towards u = 1, so a strip laid on the water has no visible far edge.
Rgb foam(float u, float v, int, int) {
    float breakUp = fbm(u, v, 8, 4, 61);
    float edge = math::clamp01(1.1f - u * 1.5f + (breakUp - 0.5f) * 1.1f);
    return mix({0.10f, 0.34f, 0.51f}, {0.93f, 0.96f, 0.97f}, edge * edge);
}

struct Pattern {
    const char* name;
    Painter paint;
};

constexpr Pattern kPatterns[] = {
    {"asphalt", asphalt}, {"grass", grass}, {"sand", sand}, {"concrete", concrete}, {"checker", checker},
    {"stripes", stripes}, {"water", water}, {"foam", foam}, {"kerb", kerb},         {"chevron", chevron}};

uint8_t toByte(float c) {
    return static_cast<uint8_t>(math::clampToInt(math::clamp01(c) * 255.0f + 0.5f));
}

}  // namespace

bool generateTexture(std::string_view name, ImagePixels& out) {
    for (const Pattern& p : kPatterns) {
        if (name != p.name) {
            continue;
        }
        out.width = kSize;
        out.height = kSize;
        out.rgba.assign(static_cast<size_t>(kSize * kSize * 4), 255);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                Rgb c = p.paint(static_cast<float>(x) / kSize, static_cast<float>(y) / kSize, x, y);
                size_t i = static_cast<size_t>((y * kSize + x) * 4);
                out.rgba[i] = toByte(c.r);
                out.rgba[i + 1] = toByte(c.g);
                out.rgba[i + 2] = toByte(c.b);
            }
        }
        return true;
    }
    return false;
}

std::string generatedTextureNames() {
    std::string names;
    for (const Pattern& p : kPatterns) {
        names += (names.empty() ? "" : ", ") + std::string("generated:") + p.name;
    }
    return names;
}

}  // namespace platform
