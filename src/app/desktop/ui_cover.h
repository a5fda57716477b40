#pragma once

#include <array>
#include <optional>

#include "platform/core/math.h"

namespace app::desktop {

// Whole pixels of the window: columns x0 to x1 and rows y0 to y1, the ends left out, rows counted
// from the top.
struct PixelRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    bool operator==(const PixelRect&) const = default;
};

// The pixels that a quad of the UI covers whole (its corners in window pixels, in order around
// it), clipped to the window: nothing for a turned quad, one that covers no whole pixel or one
// outside the window. What an opaque quad covers whole is never seen behind it.
std::optional<PixelRect> wholePixelsOf(const std::array<platform::Vec2, 4>& quad, int windowWidth,
                                       int windowHeight);

}  // namespace app::desktop
