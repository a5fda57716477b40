#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/world.h"
#include "platform/services/ads_mode.h"

namespace platform {

// Seconds of unscaled time the stand-in networks take to answer.
inline constexpr float kAdLoadSeconds = 0.5f;      // a load, a placement refill, a sign-in
inline constexpr float kSlowAdLoadSeconds = 6.0f;  // a load in AdsMode::Slow
// An ad on screen that nobody closes ends by itself, as watched to the end, after this long.
inline constexpr float kAdAutoFinishSeconds = 5.0f;

// Where a banner sits on the screen.
enum class ScreenAnchor { TopCenter, TopLeft, TopRight, BottomCenter, BottomLeft, BottomRight, Center };

// A banner the front end draws: a labelled strip at its anchor.
struct VisibleBanner {
    uint64_t id = 0;
    std::string label;
    int widthPixels = 320;  // 0: the full width of the screen
    int heightPixels = 50;
    ScreenAnchor anchor = ScreenAnchor::TopCenter;
};

// How an ad on screen ended.
enum class AdEnd {
    Closed,    // an interstitial closed
    Skipped,   // a video skipped before its end
    Finished,  // watched to the end
};

// The full-screen ad being shown: the front end draws a test-ad overlay with a close button, and
// for a video its countdown.
struct AdOnScreen {
    uint64_t id = 0;
    std::string label;
    bool video = false;     // a video counts down and can be skipped
    bool rewarded = false;  // a video that pays when watched to the end: it shows its countdown
    double shownAt = 0;     // unscaled seconds
};

// The main-thread loop of the stand-in SDKs (both ad networks and the games service): callbacks
// queued by SDK calls, the full-screen ad on screen and the visible banners. The ad on screen is on
// top of everything: Escape (a gamepad's B) closes one that pays nothing, as its close button does. It
// advances on unscaled time in the animation step, so it also runs while the game is paused, and it never
// calls back into the game from inside the call that caused the callback.
class SdkRuntime final : public System, public Trackable {
public:
    explicit SdkRuntime(World& world);

    // Unscaled seconds of the world.
    double now() const;
    // How long a load takes in the current mode.
    static float loadSeconds();

    // Runs `fire` in the animation step of a later frame, once `delaySeconds` of unscaled time have
    // passed. Callbacks run in the order they fall due, and in the order posted when due together.
    void post(float delaySeconds, std::function<void()> fire);

    // Puts an ad on screen; `onEnd` is called once, when it leaves the screen, and `onClick` on
    // each tap. False when another ad is already on screen.
    bool showAd(std::string label, bool video, bool rewarded, std::function<void(AdEnd)> onEnd,
                std::function<void()> onClick = {});
    // Takes an ad off the screen without calling its end (its SDK object was destroyed).
    void dropAd(uint64_t id);
    const AdOnScreen* adOnScreen() const { return onScreen_ ? &*onScreen_ : nullptr; }
    // Seconds until the ad on screen ends by itself; 0 when none is shown.
    float adSecondsLeft() const;

    // Shows a banner (its id is set here); `onClick` runs on each tap of it.
    uint64_t addBanner(VisibleBanner banner, std::function<void()> onClick = {});
    void removeBanner(uint64_t id);
    const std::vector<VisibleBanner>& visibleBanners() const { return banners_; }
    // A tap on a visible banner. False for an id that is not shown.
    bool clickBanner(uint64_t id);

    // The viewer's actions. False when no ad is on screen.
    // The close button: on a video that is still playing it skips the video.
    bool closeAd();
    bool skipAd();
    bool finishAd();
    // A tap on the ad, which leaves the app for the advertiser.
    bool clickAd();

    // Seconds after which a shown ad ends by itself; 0 or less: it stays until closed.
    float autoFinishSeconds = kAdAutoFinishSeconds;

    void onAnimate() override;

private:
    struct Pending {
        double due = 0;
        int64_t postedFrame = 0;
        uint64_t order = 0;
        std::function<void()> fire;
    };

    void endAd(AdEnd end);

    World& world_;
    std::vector<Pending> pending_;
    uint64_t nextOrder_ = 1;
    uint64_t nextId_ = 1;
    std::optional<AdOnScreen> onScreen_;
    std::function<void(AdEnd)> onEnd_;
    std::function<void()> onClick_;
    std::vector<VisibleBanner> banners_;
    bool escapeForAd_ = false;      // Escape went down while the ad on screen was up
    uint64_t adSeenLastFrame_ = 0;  // the ad on screen at the end of the last frame
    std::vector<std::pair<uint64_t, std::function<void()>>> bannerClicks_;
};

// The runtime of the current world.
SdkRuntime& sdkRuntime();

// Input-script lines "ad close", "ad skip" and "ad finish" on the current world; false when no
// ad is on screen.
bool closeAd();
bool skipAd();
bool finishAd();

}  // namespace platform
