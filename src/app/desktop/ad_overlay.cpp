/*
 * Draws the banners and the full-screen ad that the SDK runtime reports, and sends presses on them
 * back to it. The overlay keeps no state: draw and press work out the same rectangles from the
 * window size through shared helpers. Both must therefore get the same size, or a press misses
 * what is on screen.
 */
#include "app/desktop/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/desktop/ui_renderer.h"
#include "platform/services/sdk_runtime.h"

namespace app::desktop {

namespace {

struct Strip {
    float x, y, w, h;
};

// Sizes are scaled by dp and y runs down from the top. At 1280 x 720 dp is 1.5, so a 320 x 50
// banner at the bottom centre is 480 x 75 at x 400, y 645. A width of zero or less spans the
// window.
Strip bannerStrip(const platform::VisibleBanner& b, float dp, int width, int height) {
    float w = b.widthPixels <= 0
                  ? static_cast<float>(width)
                  : std::min(static_cast<float>(b.widthPixels) * dp, static_cast<float>(width));
    float h = static_cast<float>(std::max(b.heightPixels, 1)) * dp;
    float W = static_cast<float>(width);
    float H = static_cast<float>(height);
    using A = platform::ScreenAnchor;
    // Starts at the top centre, so each case below changes only the axes on which its anchor
    // differs.
    float x = (W - w) * 0.5f;
    float y = 0;
    switch (b.anchor) {
        case A::TopLeft:
            x = 0;
            break;
        case A::TopRight:
            x = W - w;
            break;
        case A::TopCenter:
            break;
        case A::BottomLeft:
            x = 0;
            y = H - h;
            break;
        case A::BottomRight:
            x = W - w;
            y = H - h;
            break;
        case A::BottomCenter:
            y = H - h;
            break;
        case A::Center:
            y = (H - h) * 0.5f;
            break;
    }
    return {x, y, w, h};
}

}  // namespace

float AdOverlay::density(int width, int height) {
    // The tighter side decides: 1920 x 720 gives 1.5, the same as 1280 x 720. A 320 x 180 window
    // would give 0.375 and is raised to 0.5.
    return std::max(
        0.5f, std::min(static_cast<float>(width) / 1280.0f, static_cast<float>(height) / 720.0f) * 1.5f);
}

AdOverlay::Box AdOverlay::closeButton(int width, int height) {
    float dp = density(width, height);
    float size = 36 * dp;
    // At 1280 x 720 the button is 54 pixels square at x 1202, y 24.
    return {static_cast<float>(width) - size - 16 * dp, 16 * dp, size, size};
}

void AdOverlay::draw(const platform::SdkRuntime& ads, UiRenderer& ui, int width, int height) {
    const auto* ad = ads.adOnScreen();
    if (ads.visibleBanners().empty() && !ad) {
        return;
    }
    float dp = density(width, height);
    ui.begin(width, height);
    for (const auto& b : ads.visibleBanners()) {
        Strip s = bannerStrip(b, dp, width, height);
        ui.rect(s.x, s.y, s.w, s.h, {0.96f, 0.96f, 0.94f, 1});
        ui.rect(s.x, s.y + s.h - 2 * dp, s.w, 2 * dp, {0.25f, 0.55f, 0.95f, 1});
        ui.rect(s.x + 4 * dp, s.y + 4 * dp, 22 * dp, 12 * dp, {0.98f, 0.75f, 0.15f, 1});
        ui.text("Ad", s.x + 4 * dp, s.y + 4 * dp, 22 * dp, 12 * dp, 9 * dp, {0.1f, 0.1f, 0.1f, 1}, true, 1,
                1);
        // Limited to 45% of the strip's height, so the label still fits a low banner.
        ui.text(b.label, s.x, s.y, s.w, s.h, std::min(16 * dp, s.h * 0.45f), {0.15f, 0.15f, 0.18f, 1}, false,
                1, 1);
    }
    // Drawn after the banners, so that its backdrop covers them.
    if (ad) {
        auto W = static_cast<float>(width);
        auto H = static_cast<float>(height);
        ui.rect(0, 0, W, H, {0.05f, 0.06f, 0.09f, 0.96f});
        ui.rect(W * 0.2f, H * 0.28f, W * 0.6f, H * 0.44f, {0.16f, 0.19f, 0.27f, 1});
        ui.rect(W * 0.2f, H * 0.28f, W * 0.6f, 6 * dp, {0.98f, 0.75f, 0.15f, 1});
        ui.text(ad->video ? "Test video ad" : "Test ad", W * 0.2f, H * 0.33f, W * 0.6f, 40 * dp, 26 * dp,
                {1, 1, 1, 1}, true, 1, 1);
        ui.text(ad->label, W * 0.2f, H * 0.44f, W * 0.6f, 30 * dp, 16 * dp, {0.8f, 0.84f, 0.92f, 1}, false, 1,
                1);
        float left = ads.adSecondsLeft();
        if (ad->rewarded && left > 0) {
            // Rounding up shows 1 s while 0.2 s remain, so the countdown does not read 0 early.
            // The cap keeps the conversion to int in range.
            std::string text =
                "Reward in " + std::to_string(static_cast<int>(std::ceil(std::min(left, 1e6f)))) + " s";
            ui.text(text, W * 0.2f, H * 0.58f, W * 0.6f, 30 * dp, 15 * dp, {0.98f, 0.75f, 0.15f, 1}, false, 1,
                    1);
        }
        // Drawn whether or not a reward is still counting down, as press accepts the button at any
        // time.
        Box c = closeButton(width, height);
        ui.rect(c.x, c.y, c.w, c.h, {0.9f, 0.9f, 0.92f, 0.95f});
        ui.text("\u00D7", c.x, c.y, c.w, c.h, c.h * 0.8f, {0.1f, 0.1f, 0.12f, 1}, true, 1, 1);
    }
    ui.end();
}

bool AdOverlay::press(platform::SdkRuntime& ads, platform::Vec2 at, int width, int height) {
    // A full-screen ad takes every press: on the button it closes, anywhere else it counts as a
    // click. Banners beneath it get none.
    if (ads.adOnScreen()) {
        if (closeButton(width, height).contains(at)) {
            ads.closeAd();
        } else {
            ads.clickAd();
        }
        return true;
    }
    float dp = density(width, height);
    for (const auto& b : ads.visibleBanners()) {
        Strip s = bannerStrip(b, dp, width, height);
        if (at.x >= s.x && at.x <= s.x + s.w && at.y >= s.y && at.y <= s.y + s.h) {
            ads.clickBanner(b.id);
            return true;
        }
    }
    return false;
}

}  // namespace app::desktop
