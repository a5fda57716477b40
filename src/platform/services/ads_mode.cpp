#include "platform/services/ads_mode.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/store/data_folder.h"

namespace platform {
namespace {

// A world's choice of mode.
struct AdsModeChoice {
    AdsMode mode = AdsMode::Fill;
};

constexpr std::string_view kModeFile = "ads-mode";

// The result is a view into the argument's text, so it must not outlive that text. For " fill\n",
// `from` is 1 and `to` is 4, giving the four characters "fill".
std::string_view trim(std::string_view s) {
    constexpr std::string_view kBlanks = " \t\r\n";
    size_t from = s.find_first_not_of(kBlanks);
    if (from == std::string_view::npos) {
        return {};
    }
    size_t to = s.find_last_not_of(kBlanks);
    return s.substr(from, to - from + 1);
}

}  // namespace

void setAdsMode(World& world, AdsMode mode) {
    AdsMode& current = world.service<AdsModeChoice>().mode;
    // Only a change is logged, so setting the same mode again is silent.
    if (mode != current) {
        log::info("ads", "stand-in ad networks now answer with \"" + std::string(adsModeName(mode)) + "\"");
    }
    current = mode;
}

AdsMode adsMode(World& world) {
    return world.service<AdsModeChoice>().mode;
}

std::optional<AdsMode> parseAdsMode(std::string_view text) {
    // The match is exact, so "Fill" gives none. A new mode has to join this list as well as the
    // switch below, or its word will not parse.
    for (AdsMode mode : {AdsMode::Fill, AdsMode::NoFill, AdsMode::Fail, AdsMode::Slow}) {
        if (text == adsModeName(mode)) {
            return mode;
        }
    }
    return std::nullopt;
}

std::string_view adsModeName(AdsMode mode) {
    switch (mode) {
        case AdsMode::Fill:
            return "fill";
        case AdsMode::NoFill:
            return "nofill";
        case AdsMode::Fail:
            return "fail";
        case AdsMode::Slow:
            return "slow";
    }
    return "fill";
}

std::optional<AdsMode> readAdsModeFile(const DataFolder& folder) {
    if (!folder.exists(kModeFile)) {
        return std::nullopt;
    }
    FileError error;
    std::optional<std::string> text = folder.readFile(kModeFile, &error);
    if (!text) {
        log::warn("ads", error.message);
        return std::nullopt;
    }
    std::optional<AdsMode> mode = parseAdsMode(trim(*text));
    if (!mode) {
        log::warn("ads", "the file \"ads-mode\" names no mode; expected fill, nofill, fail or slow");
    }
    return mode;
}

}  // namespace platform
