/*
 * Keeps one process-wide table of graphics levels and the index of the level in use. Callers
 * replace the table or switch the index, and both raise a version number that readers can poll; a
 * single listener hears of switches. The index stays inside the table, which is never empty, so
 * the current level is looked up without a check.
 */
#include "platform/render/quality_settings.h"

#include <algorithm>

#include "platform/core/log.h"

namespace platform {
namespace {

struct State {
    std::vector<QualitySettings::Level> levels = QualitySettings::defaultLevels();
    int32_t index = 1;
    uint64_t version = 1;
    std::function<void(int32_t)> onSwitch;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

// Fields left out keep the defaults of Level: Very High has a maxMegapixels of 0, so no cap, and
// High casts shadows from a 1024-texel map over 45 m.
std::vector<QualitySettings::Level> QualitySettings::defaultLevels() {
    Level low{.name = "Low",
              .shadows = false,
              .resolutionScale = 0.75f,
              .maxMegapixels = 1.0f,
              .drawDistance = 300,
              .plainShading = true};
    Level medium{.name = "Medium", .shadows = false, .maxMegapixels = 1.6f, .drawDistance = 600};
    Level high{.name = "High",
               .maxMegapixels = 2.2f,
               .drawDistance = 1000,
               .smoothShadows = true,
               .blendedMipmaps = true};
    Level veryHigh{.name = "Very High",
                   .drawDistance = 1500,
                   .edgeSmoothing = true,
                   .shadowMapSize = 2048,
                   .shadowRadius = 70,
                   .smoothShadows = true,
                   .blendedMipmaps = true};
    return {low, medium, high, veryHigh};
}

void QualitySettings::setLevels(std::vector<Level> levels) {
    State& s = state();
    s.levels = levels.empty() ? defaultLevels() : std::move(levels);
    // With index 3 and a new table of two levels the index becomes 1; the version rises, but the
    // listener is not called.
    s.index = std::clamp(s.index, 0, static_cast<int32_t>(s.levels.size()) - 1);
    ++s.version;
}

const std::vector<QualitySettings::Level>& QualitySettings::levels() {
    return state().levels;
}

void QualitySettings::setLevel(int32_t index) {
    State& s = state();
    int32_t last = static_cast<int32_t>(s.levels.size()) - 1;
    int32_t clamped = std::clamp(index, 0, last);
    if (clamped != index) {
        log::warn("render", "quality level " + std::to_string(index) + " is not in the table of " +
                                std::to_string(last + 1) + " levels; using " + std::to_string(clamped));
    }
    s.index = clamped;
    // Rises even when the index is the same as before. The listener runs last, so it already sees
    // the new level.
    ++s.version;
    if (s.onSwitch) {
        s.onSwitch(clamped);
    }
}

int32_t QualitySettings::level() {
    return state().index;
}

// The reference points into the table, so setLevels invalidates it; copy the level to keep it.
const QualitySettings::Level& QualitySettings::current() {
    State& s = state();
    return s.levels[static_cast<size_t>(s.index)];
}

uint64_t QualitySettings::version() {
    return state().version;
}

void QualitySettings::onSwitch(std::function<void(int32_t)> listener) {
    state().onSwitch = std::move(listener);
}

}  // namespace platform
