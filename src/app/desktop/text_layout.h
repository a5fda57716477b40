#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/ui/font_face.h"

namespace app::desktop {

// A piece of text in one face, size and colour, ready for layout.
struct LayoutRun {
    std::vector<int> codepoints;
    const platform::FontFace* face = nullptr;
    float size = 14;  // units of the box (canvas units)
    bool italic = false;
    platform::Color color;
};

// One glyph placed in its box: the pen on the baseline, x from the box's left, y down from its top.
struct PlacedGlyph {
    const platform::FontFace* face = nullptr;
    int glyph = 0;
    float size = 14;
    float x = 0;
    float y = 0;
    bool italic = false;
    platform::Color color;
};

struct TextBlock {
    std::vector<PlacedGlyph> glyphs;
    int lines = 0;
    float width = 0;   // of the widest line
    float height = 0;  // of all lines
};

// Lays runs out in a box: words wrap at the box's width (a box of width 0 never wraps), '\n'
// breaks a line, and the lines are aligned by `alignX` and `alignY` (0 left/top, 1 centre,
// 2 right/bottom). Text taller or wider than the box runs over its edges.
TextBlock layoutText(const std::vector<LayoutRun>& runs, float boxWidth, float boxHeight, int alignX,
                     int alignY);

}  // namespace app::desktop
