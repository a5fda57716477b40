/*
 * Wraps a font for layout and turns UTF-8 text into code points. A caller decodes a string, asks
 * the face for the glyph of each code point, then reads advances and kerning in font units.
 */
#include "app/desktop/font_face.h"

namespace app::desktop {

bool FontFace::load(std::vector<uint8_t> bytes, int id) {
    return load(std::make_shared<const std::vector<uint8_t>>(std::move(bytes)), id);
}

bool FontFace::load(std::shared_ptr<const std::vector<uint8_t>> bytes, int id) {
    // A failed load returns before the id and metrics change.
    if (!font_.load(std::move(bytes))) {
        return false;
    }
    id_ = id;
    font_.verticalMetrics(ascent_, descent_, lineGap_);
    return true;
}

int FontFace::glyph(int codepoint) const {
    int g = font_.glyphIndex(codepoint);
    // Blanks and control characters up to 32 keep glyph 0 rather than showing a question mark.
    if (g == 0 && codepoint > 32) {
        g = font_.glyphIndex('?');
    }
    return g;
}

std::vector<int> decodeUtf8(const std::string& text) {
    std::vector<int> out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + static_cast<size_t>(length) > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask strips the length bits: C3 A9 has length 2, so C3 & 1F gives 3, and (3 << 6) |
        // 29 gives E9.
        int cp = length == 1 ? c : c & (0x7F >> length);
        bool ok = true;
        for (int k = 1; k < length; ++k) {
            auto cc = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(length);
    }
    return out;
}

}  // namespace app::desktop
