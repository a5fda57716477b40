#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace platform {

// A piece of a label's text in one style.
struct TextRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    Color color;     // the label's colour unless a colour tag changed it
    float size = 0;  // font size in the label's units unless a size tag changed it
};

// Splits rich text into runs. Tags: <b>, <i>, <color=#rrggbb>, <color=#rrggbbaa>, <color=red> (and
// the other plain colour names), <size=N>, each closed by </b>, </i>, </color>, </size>. A tag that
// is not one of these, or a closing tag without its opening, stays in the text as written; a tag
// left open holds to the end. Neighbouring runs of one style are merged.
std::vector<TextRun> parseRichText(std::string_view text, const TextRun& base);
// The text without its tags, as the player reads it.
std::string plainRichText(std::string_view text);

}  // namespace platform
