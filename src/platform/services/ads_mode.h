#pragma once

#include <optional>
#include <string_view>

namespace platform {

class DataFolder;
class World;

// How the stand-in ad networks answer, so that every path of the game's ad code can be reached
// in tests and by hand. Each load and show reads the mode at the moment it is asked.
enum class AdsMode {
    Fill,    // every ad loads within a second and shows
    NoFill,  // no ad is ever available: loads fail with "No fill", placements never get ready
    Fail,    // requests fail with a network error, and shows fail
    Slow,    // ads load, but only after several seconds
};

// The mode of a world's stand-in networks; Fill until set (runner's --ads MODE, the file
// "ads-mode", tests).
void setAdsMode(World& world, AdsMode mode);
AdsMode adsMode(World& world);

// "fill", "nofill", "fail", "slow"; anything else is none.
std::optional<AdsMode> parseAdsMode(std::string_view text);
std::string_view adsModeName(AdsMode mode);

// The mode named in the file "ads-mode" of the data folder (surrounding blanks ignored); none when
// the file is missing, and none with a log line when it names no mode.
std::optional<AdsMode> readAdsModeFile(const DataFolder& folder);

}  // namespace platform
