/*
 * Plays the second ad network for the current world: initialisation, placement readiness,
 * full-screen ads and one banner. Readiness is not stored but worked out on request from the ads
 * mode, the time of initialisation and the placement's last show. Both kinds of show ask for it
 * first, so nothing is shown before a successful initialisation. The shared runtime supplies the
 * clock, puts ads on screen and carries results back to the game.
 */
#include "platform/services/orvex_sdk.h"

#include <algorithm>

#include "platform/core/log.h"

namespace platform::orvex {
namespace {

// The empty check is needed because all_of is true for an empty range.
bool isDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

ScreenAnchor anchorOf(BannerPosition position) {
    switch (position) {
        case BannerPosition::TopLeft:
            return ScreenAnchor::TopLeft;
        case BannerPosition::TopCenter:
            return ScreenAnchor::TopCenter;
        case BannerPosition::TopRight:
            return ScreenAnchor::TopRight;
        case BannerPosition::BottomLeft:
            return ScreenAnchor::BottomLeft;
        case BannerPosition::BottomCenter:
            return ScreenAnchor::BottomCenter;
        case BannerPosition::BottomRight:
            return ScreenAnchor::BottomRight;
        case BannerPosition::Center:
            return ScreenAnchor::Center;
    }
    // Reached only by a value outside the enum.
    return ScreenAnchor::BottomCenter;
}

void answer(const ShowOptions& options, ShowResult result) {
    if (options.resultCallback) {
        // The lambda holds its own copies of the callback and the result, because `options` is a
        // reference that may be gone by the time the runtime calls it.
        sdkRuntime().post(0, [callback = options.resultCallback, result] { callback(result); });
    }
}

}  // namespace

SdkState& state() {
    return World::current().system<SdkState>();
}

void initialize(std::string_view gameId, bool testMode) {
    SdkState& s = state();
    // Once initialised, further calls change nothing, even with another id. A refused id leaves
    // the flag unset, so a later call with a valid one still works.
    if (s.initialized) {
        return;
    }
    if (!isDigits(gameId)) {
        log::warn("ads", "second network: initialise refused, the game id must be decimal digits");
        return;
    }
    s.initialized = true;
    s.gameId = std::string(gameId);
    s.testMode = testMode;
    s.initializedAt = sdkRuntime().now();
    log::info("ads", testMode ? "second network: initialised in test mode" : "second network: initialised");
}

bool isInitialized() {
    return state().initialized;
}

bool isReady(std::string_view placementId) {
    const SdkState& s = state();
    AdsMode mode = adsMode(World::current());
    if (!s.initialized || placementId.empty() || mode == AdsMode::NoFill || mode == AdsMode::Fail) {
        return false;
    }
    // Loading is counted from the later of initialisation and the last show. Initialised at 2 and
    // shown at 10 with a load time of 1, the placement is ready again from 11. The tiny 1e-9 lets
    // a clock that falls short only by rounding count as on time.
    double from = s.initializedAt;
    if (auto it = s.refilledAt.find(placementId); it != s.refilledAt.end()) {
        from = std::max(from, it->second);
    }
    return sdkRuntime().now() + 1e-9 >= from + SdkRuntime::loadSeconds();
}

void show() {
    show(kDefaultPlacement, ShowOptions{});
}

void show(std::string_view placementId, ShowOptions options) {
    SdkState& s = state();
    // Counted before the checks, so refused shows are included.
    ++s.shows;
    if (!isReady(placementId)) {
        log::warn("ads", "second network: placement \"" + std::string(placementId) + "\" is not ready");
        answer(options, ShowResult::Failed);
        return;
    }
    std::string placement(placementId);
    // The game's rewarded placement pays; the default one is a video interstitial.
    const bool rewarded = placement.find("rewarded") != std::string::npos;
    // `options` is captured by copy, as the ad ends after this call has returned. Any end other
    // than Finished is reported as Skipped.
    bool shown = sdkRuntime().showAd("Test ad: " + placement, true, rewarded, [options](AdEnd end) {
        answer(options, end == AdEnd::Finished ? ShowResult::Finished : ShowResult::Skipped);
    });
    // Returning here leaves the refill time untouched, so a placement that lost out to another ad
    // stays ready.
    if (!shown) {
        log::warn("ads", "second network: not shown, another ad is on screen");
        answer(options, ShowResult::Failed);
        return;
    }
    // The placement refills from the moment it is shown.
    s.refilledAt[placement] = sdkRuntime().now();
}

namespace banner {

// Only stored: a banner already on screen keeps its place until the next show.
void setPosition(BannerPosition position) {
    state().bannerPosition = position;
}

void show(std::string_view placementId) {
    SdkState& s = state();
    // This comes before the hide, so a refused show leaves the current banner up.
    if (!isReady(placementId)) {
        log::warn("ads",
                  "second network: banner placement \"" + std::string(placementId) + "\" is not ready");
        return;
    }
    // Only one banner id is kept, so the old banner must go first; overwriting its id would leave
    // no way to remove it.
    hide();
    VisibleBanner b;
    b.label = "Test ad: banner 320x50";
    b.anchor = anchorOf(s.bannerPosition);
    s.bannerId = sdkRuntime().addBanner(b);
}

void hide() {
    SdkState& s = state();
    // An id of 0 means no banner, which makes repeated hides harmless.
    if (s.bannerId != 0) {
        sdkRuntime().removeBanner(s.bannerId);
        s.bannerId = 0;
    }
}

}  // namespace banner
}  // namespace platform::orvex
