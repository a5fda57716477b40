/*
 * Opens a font held in memory through FreeType and answers questions about its metrics, glyphs and
 * pictures. A successful load leaves an open face in the private Impl; until then that face is
 * null, and the measuring methods answer 0 while render draws nothing. Advances and kerning come
 * back in font units, which callers multiply by scale() to get pixels. glyphBox and render instead
 * load a scaled outline and share one rounding rule, so a box measured first fits the picture
 * drawn later. Both go through the face's single glyph slot and its remembered size, so const
 * calls still change shared state. decodeUtf8 stands apart and turns text into the code points
 * that glyph() takes.
 */
#include "platform/ui/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_BITMAP_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

// One FreeType library for the process (the game draws on one thread).
FT_Library library() {
    // Runs once, on the first call. A failed start is remembered as null and not tried again, so
    // load checks for null before opening a face.
    static FT_Library lib = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return lib;
}

// FreeType's own texts for its error codes, made from its error list (Debian's build leaves out
// FT_Error_String).
struct ErrorText {
    int code;
    const char* text;
};
#undef FTERRORS_H_
// These macros turn each entry of FreeType's error list into one row of the table below. The
// include guard is undefined first because freetype.h has already pulled the list in, and a second
// include would otherwise add nothing. The end macro supplies the null-text row and closes the
// array.
#define FT_ERRORDEF(e, v, s) {v, s},
#define FT_ERROR_START_LIST {
#define FT_ERROR_END_LIST \
    { 0, nullptr }        \
    }                     \
    ;
constexpr ErrorText kErrorTexts[] =
#include FT_ERRORS_H

    std::string errorText(FT_Error error) {
    for (const ErrorText& e : kErrorTexts) {
        if (e.text && e.code == error) {
            return std::string(e.text) + ", FreeType error " + std::to_string(error);
        }
    }
    return "FreeType error " + std::to_string(error);
}

}  // namespace

// FreeType reads a memory face in place, so `bytes` must live as long as `face`. The destructor
// body closes the face before the members are destroyed, which keeps that order.
struct FontFace::Impl {
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    FT_Face face = nullptr;
    // The size FreeType is set to, in 26.6 pixels, so a run of glyphs at one size sets it once.
    mutable FT_F26Dot6 size = 0;

    ~Impl() {
        if (face) {
            FT_Done_Face(face);
        }
    }

    // Loads the glyph outline at `scale` pixels a font unit; false when it cannot be read.
    bool loadAt(int glyph, float scale) const {
        // The em height in pixels: a scale of 0.01 with 2048 units an em gives 20.48, stored below
        // as 1311 sixty-fourths. Writing the test as !(pixels > 0) also turns away NaN.
        const double pixels = static_cast<double>(scale) * face->units_per_EM;
        if (!(pixels > 0) || pixels > 4096) {
            return false;
        }
        const FT_F26Dot6 wanted = static_cast<FT_F26Dot6>(std::lround(pixels * 64.0));
        if (wanted != size) {
            // At 72 dots an inch a point is one pixel, so the size can be passed as pixels; the
            // width of 0 means the same as the height.
            if (FT_Set_Char_Size(face, 0, wanted, 72, 72) != 0) {
                // After a failure the size in force is unknown, so forgetting it makes the next
                // call set it again.
                size = 0;
                return false;
            }
            size = wanted;
        }
        // Without hinting the outline scales evenly with size, and without embedded bitmaps the
        // slot holds an outline where the font has one. Each load replaces the glyph loaded before
        // it.
        return FT_Load_Glyph(face, static_cast<FT_UInt>(glyph), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0;
    }
};

FontFace::FontFace() : impl_(std::make_unique<Impl>()) {}
FontFace::~FontFace() = default;

bool FontFace::load(std::vector<uint8_t> bytes, int id, std::string* why) {
    return load(std::make_shared<const std::vector<uint8_t>>(std::move(bytes)), id, why);
}

bool FontFace::load(std::shared_ptr<const std::vector<uint8_t>> bytes, int id, std::string* why) {
    // Swapping in a fresh Impl closes a face that was opened but then refused, so no half-checked
    // font stays in use.
    auto fail = [&](std::string text) {
        if (why) {
            *why = std::move(text);
        }
        impl_ = std::make_unique<Impl>();
        return false;
    };
    impl_ = std::make_unique<Impl>();
    if (!bytes || bytes->empty()) {
        return fail("the file is empty");
    }
    if (!library()) {
        return fail("the font rasteriser cannot start");
    }
    // Stored before the face is opened, because FreeType keeps pointing into this buffer.
    impl_->bytes = std::move(bytes);
    FT_Face face = nullptr;
    FT_Error error = FT_New_Memory_Face(library(), impl_->bytes->data(),
                                        static_cast<FT_Long>(impl_->bytes->size()), 0, &face);
    if (error != 0) {
        return fail("not a font that can be read (" + errorText(error) + ")");
    }
    impl_->face = face;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        return fail("expected an outline (TrueType) font");
    }
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        return fail("the font has no Unicode character map");
    }
    // A file cut short often still opens; its glyphs are where it breaks. Every printable ASCII
    // character the font maps must load, so a damaged font is found here, not as missing text.
    for (int c = 32; c < 127; ++c) {
        // Index 0 means the font does not map the character, which is allowed. Loading unscaled
        // needs no size to be set first.
        FT_UInt g = FT_Get_Char_Index(face, static_cast<FT_ULong>(c));
        if (g != 0 && (error = FT_Load_Glyph(face, g, FT_LOAD_NO_SCALE)) != 0) {
            return fail("the glyph of '" + std::string(1, static_cast<char>(c)) + "' cannot be read (" +
                        errorText(error) + ")");
        }
    }
    id_ = id;
    ascent_ = face->ascender;
    descent_ = face->descender;
    // The descender is negative, so ascender 1900, descender -500 and height 2450 leave a gap of
    // 50. A height smaller than the two together counts as no gap.
    lineGap_ = std::max(0, face->height - (face->ascender - face->descender));
    return true;
}

float FontFace::scale(float size) const {
    return impl_->face ? size / static_cast<float>(impl_->face->units_per_EM) : 0.0f;
}

int FontFace::glyph(int codepoint) const {
    if (!impl_->face || codepoint < 0) {
        return 0;
    }
    int g = static_cast<int>(FT_Get_Char_Index(impl_->face, static_cast<FT_ULong>(codepoint)));
    // Space and control characters are left at glyph 0, so a line break the font lacks does not
    // show as '?'. The result is still 0 when '?' is missing too.
    if (g == 0 && codepoint > 32) {
        g = static_cast<int>(FT_Get_Char_Index(impl_->face, '?'));
    }
    return g;
}

float FontFace::advance(int glyph) const {
    // With FT_LOAD_NO_SCALE the advance is in plain font units rather than 16.16 fixed point, so
    // it needs no conversion.
    FT_Fixed advance = 0;
    if (!impl_->face ||
        FT_Get_Advance(impl_->face, static_cast<FT_UInt>(glyph), FT_LOAD_NO_SCALE, &advance) != 0) {
        return 0;
    }
    return static_cast<float>(advance);
}

float FontFace::kerning(int glyph, int next) const {
    FT_Vector kern{0, 0};
    if (!impl_->face || !FT_HAS_KERNING(impl_->face) ||
        FT_Get_Kerning(impl_->face, static_cast<FT_UInt>(glyph), static_cast<FT_UInt>(next),
                       FT_KERNING_UNSCALED, &kern) != 0) {
        return 0;
    }
    return static_cast<float>(kern.x);
}

namespace {

// The loaded outline's control box, rounded out to whole pixels as the rasteriser covers them,
// with y growing downwards.
void pixelBox(FT_GlyphSlot slot, int& x0, int& y0, int& x1, int& y1) {
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    // Dividing as doubles keeps the fraction, so floor and ceil round outwards for negative values
    // too. A yMax of 650 (10.2 pixels) gives y0 = -11 and a yMin of -130 (-2.03 pixels) gives y1 =
    // 3, a box 14 rows high.
    x0 = static_cast<int>(std::floor(static_cast<double>(box.xMin) / 64.0));
    x1 = static_cast<int>(std::ceil(static_cast<double>(box.xMax) / 64.0));
    y0 = -static_cast<int>(std::ceil(static_cast<double>(box.yMax) / 64.0));
    y1 = -static_cast<int>(std::floor(static_cast<double>(box.yMin) / 64.0));
}

}  // namespace

void FontFace::glyphBox(int glyph, float scale, int& x0, int& y0, int& x1, int& y1) const {
    // Zeroed first, so a glyph that cannot be loaded reports an empty box.
    x0 = y0 = x1 = y1 = 0;
    if (impl_->face && impl_->loadAt(glyph, scale) && impl_->face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        pixelBox(impl_->face->glyph, x0, y0, x1, y1);
    }
}

void FontFace::render(int glyph, float scale, uint8_t* out, int width, int height, int stride) const {
    if (!impl_->face || width <= 0 || height <= 0 || stride < width || !impl_->loadAt(glyph, scale)) {
        return;
    }
    FT_GlyphSlot slot = impl_->face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) {
        return;
    }
    int x0 = 0;
    int y0 = 0;
    int unusedX1 = 0;
    int unusedY1 = 0;
    // FreeType's y counts up from the bitmap's bottom edge. With y0 = -11 and height 14 the
    // outline moves up by 3 pixels, taking its lowest row from -3 to 0 and its top from 11 to 14.
    pixelBox(slot, x0, y0, unusedX1, unusedY1);
    // Rasterised straight into the caller's rows, the box's top-left corner on the first pixel:
    // the outline moves by that much, and FreeType clips to the bitmap it is given.
    FT_Outline_Translate(&slot->outline, static_cast<FT_Pos>(-x0) * 64,
                         static_cast<FT_Pos>(y0 + height) * 64);
    FT_Bitmap target;
    FT_Bitmap_Init(&target);
    target.rows = static_cast<unsigned>(height);
    target.width = static_cast<unsigned>(width);
    // A positive pitch puts the top row first in memory, matching the downward y of glyphBox.
    target.pitch = stride;
    target.buffer = out;
    target.num_grays = 256;
    target.pixel_mode = FT_PIXEL_MODE_GRAY;
    // FreeType draws without clearing the buffer first, so pixels the glyph does not cover keep
    // what `out` held.
    FT_Outline_Get_Bitmap(library(), &slot->outline, &target);
}

std::vector<int> decodeUtf8(const std::string& text) {
    std::vector<int> out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start
        // one, such as a stray continuation byte. The length check that follows keeps the reads
        // below inside the text.
        int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + static_cast<size_t>(length) > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask drops the length bits: 0x1F for two bytes, 0x0F for three, 0x07 for four. For
        // C3 A9 this leaves 3, and the loop makes (3 << 6) | 0x29 = 233, U+00E9.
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
        // Only the lead byte is skipped, so the byte that broke the sequence is read again: E2 41
        // 42 gives U+FFFD, 'A', 'B'.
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

}  // namespace platform
