#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/stb_api.h"

namespace app::desktop {

// One TrueType font ready for layout: metrics in font units and the glyphs by character.
class FontFace {
public:
    // False when the bytes are not a readable font. The face keeps the bytes it is given; shared
    // ones (a font asset's) are not copied.
    bool load(std::shared_ptr<const std::vector<uint8_t>> bytes, int id);
    bool load(std::vector<uint8_t> bytes, int id);

    int id() const { return id_; }
    // Pixels per font unit for text of `size` pixels (an em of that height).
    float scale(float size) const { return font_.scaleForPixelHeight(size); }
    float ascent() const { return static_cast<float>(ascent_); }     // font units, above the baseline
    float descent() const { return static_cast<float>(descent_); }   // font units, below it (negative)
    float lineGap() const { return static_cast<float>(lineGap_); }   // font units
    // The glyph of a character; a missing one falls back to '?'.
    int glyph(int codepoint) const;
    float advance(int glyph) const { return static_cast<float>(font_.advance(glyph)); }
    float kerning(int glyph, int next) const { return static_cast<float>(font_.kerning(glyph, next)); }
    const StbFont& font() const { return font_; }

private:
    StbFont font_;
    int id_ = 0;
    int ascent_ = 0;
    int descent_ = 0;
    int lineGap_ = 0;
};

// Decodes UTF-8; a broken sequence gives U+FFFD for its first byte and goes on.
std::vector<int> decodeUtf8(const std::string& text);

}  // namespace app::desktop
