#pragma once

#include "platform/core/math.h"

namespace platform {
class SdkRuntime;
}

namespace app::desktop {

class UiRenderer;

// The stand-in ad networks on screen: banners as labelled strips, and the full-screen test ad with
// its close button (and a video's countdown) over everything else.
class AdOverlay {
public:
    // Draws over the UI, sized for the window as a phone's density-independent pixels would be.
    void draw(const platform::SdkRuntime& ads, UiRenderer& ui, int width, int height);
    // A press at a window point: true when an ad took it (the UI then does not see it).
    bool press(platform::SdkRuntime& ads, platform::Vec2 at, int width, int height);

private:
    struct Box {
        float x = 0, y = 0, w = 0, h = 0;
        bool contains(platform::Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    };
    static float density(int width, int height);
    static Box closeButton(int width, int height);
};

}  // namespace app::desktop
