#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/sprite.h"

namespace platform {

class Object;

// One thing for the front end to draw, in screen pixels (origin top left, y down).
struct DrawItem {
    enum class Kind { Image, Text };

    Kind kind = Kind::Image;
    const Object* object = nullptr;  // the element drawn; valid until the end of the frame
    // The rectangle after rotation and scale: its bottom-left, bottom-right, top-right and top-left
    // corners as seen in its own frame (on screen these turn with the element).
    std::array<Vec2, 4> corners{};
    float rotationDegrees = 0;  // the element's turn on screen, counter-clockwise
    Color color;                // the graphic's colour with the canvas groups' alpha multiplied in

    // Images.
    std::shared_ptr<Sprite> sprite;  // empty: a plain rectangle of `color`
    bool filled = false;             // only a part is shown: see fillFan()
    bool sliced = false;             // the sprite's border keeps its size: see sliceQuads()
    // Sliced images: how far the sprite's border reaches in from the rectangle's left, bottom,
    // right and top edges, in screen pixels (the sprite's border scaled by the canvas, the
    // element's scale and the image's pixels per unit).
    SpriteBorder sliceBorderPx;
    Image::FillMethod fillMethod = Image::FillMethod::Radial360;
    float fillAmount = 1;  // 0 to 1
    int32_t fillOrigin = 0;
    bool fillClockwise = true;

    // Labels. Run colours carry the group alpha and run sizes are in screen pixels.
    std::vector<TextRun> runs;
    std::shared_ptr<Font> font;  // empty: the front end's default font
    Label::Alignment alignment = Label::Alignment::UpperLeft;
    float pixelsPerUnit = 1;  // screen pixels per canvas unit of this element (for wrapping, spacing)
};

// A point of the shown part of an image: where it is on screen and where in the sprite (u right,
// v up, both 0 to 1).
struct FillVertex {
    Vec2 position;
    Vec2 uv;
};

// The part of an image that is shown, as a triangle fan: the first vertex is the fan's centre, each
// further pair of neighbours closes a triangle with it. Empty when nothing is shown; the whole
// rectangle for unfilled images.
std::vector<FillVertex> fillFan(const DrawItem& item);

// A quad of a sliced image: its bottom-left, bottom-right, top-right and top-left vertices.
using SliceQuad = std::array<FillVertex, 4>;

// The parts of a sliced image, up to nine, row by row from the bottom left: the corners at the
// border's size, the edges stretched along their length, the middle stretched both ways. Where the
// rectangle is narrower or lower than its two borders, both shrink alike so that they meet. Parts
// without area are left out; an image that is not sliced, or whose sprite has no border, is one
// quad of the whole sprite. A sliced image without area has none.
std::vector<SliceQuad> sliceQuads(const DrawItem& item);

}  // namespace platform
