#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/world.h"
#include "platform/services/sdk_runtime.h"

// Stand-in for the second ad network's SDK: initialisation with a game id, placement readiness,
// showing a placement with or without a result callback, and a banner. A placement gets ready
// kAdLoadSeconds after initialisation and again after each show (AdsMode decides whether it
// ever does); results reach the game through the SdkRuntime in a later frame.
namespace platform::orvex {

// The placement shown when no placement is named.
inline constexpr const char* kDefaultPlacement = "video";

enum class ShowResult { Failed, Skipped, Finished };

struct ShowOptions {
    std::function<void(ShowResult result)> resultCallback;
};

enum class BannerPosition { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight, Center };

// The state of the SDK in one world, for tests and the dump.
class SdkState final : public System {
public:
    explicit SdkState(World&) {}
    bool initialized = false;
    std::string gameId;
    bool testMode = false;
    double initializedAt = 0;  // unscaled seconds
    // Unscaled time from which a placement that was shown is ready again.
    std::map<std::string, double, std::less<>> refilledAt;
    BannerPosition bannerPosition = BannerPosition::BottomCenter;
    uint64_t bannerId = 0;  // the visible banner, 0 when none
    int shows = 0;          // shows asked for, also the refused ones
};
SdkState& state();

// Starts the SDK. The game id is the game's id with the network, decimal digits.
void initialize(std::string_view gameId, bool testMode);
bool isInitialized();
bool isReady(std::string_view placementId = kDefaultPlacement);

// Shows the default placement; nobody hears how it ended.
void show();
// Shows a placement; the result callback hears how it ended (Failed at once, in a later frame,
// when the placement is not ready).
void show(std::string_view placementId, ShowOptions options);

namespace banner {
void setPosition(BannerPosition position);
// Shows the banner of a ready placement at the set position.
void show(std::string_view placementId);
void hide();
}  // namespace banner

}  // namespace platform::orvex
