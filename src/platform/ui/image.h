#pragma once

#include <memory>

#include "platform/core/reflect.h"
#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

namespace platform {

// Draws a sprite (or a plain rectangle without one) over its rectangle, tinted by its colour. A
// simple image stretches the whole sprite. A sliced image keeps the sprite's border (its corners and
// edges) at its pixel size and stretches only the edges along their length and the middle, so a
// rounded sprite stays round at any size. A filled image shows only a part of the sprite: a strip
// for the horizontal and vertical methods, a sector swept around a centre, an edge or a corner for
// the radial ones.
class Image final : public Graphic {
public:
    // Sliced comes last so that the numbers scene files may use for the others stay as they were.
    enum class Type { Simple, Filled, Sliced };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    // Where a fill starts, by method. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial90 (around a corner): 0 bottom left, 1 top left, 2 top right, 3 bottom right.
    // Radial180 (around an edge's middle): 0 bottom, 1 left, 2 top, 3 right.
    // Radial360 (around the centre): 0 bottom, 1 right, 2 top, 3 left.
    std::shared_ptr<Sprite> sprite;  // empty: a plain rectangle of `color`
    Type type = Type::Simple;        // the fill fields apply to Filled images only
    // Sprite pixels per canvas unit in a sliced image's border: 2 draws the corners half as big.
    float pixelsPerUnitMultiplier = 1;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;       // shown part, 0 to 1 (values outside are clamped)
    int32_t fillOrigin = 0;     // see above
    bool fillClockwise = true;  // direction of a radial sweep

    friend auto reflectEnum(Type) {
        return Enum<Type>("ImageType")
            .value("Simple", Type::Simple)
            .value("Sliced", Type::Sliced)
            .value("Filled", Type::Filled);
    }
    friend auto reflectEnum(FillMethod) {
        return Enum<FillMethod>("FillMethod")
            .value("Horizontal", FillMethod::Horizontal)
            .value("Vertical", FillMethod::Vertical)
            .value("Radial90", FillMethod::Radial90)
            .value("Radial180", FillMethod::Radial180)
            .value("Radial360", FillMethod::Radial360);
    }

    static auto reflect() {
        return Reflect<Image>("Image")
            .field("sprite", &Image::sprite)
            .field("color", &Image::color)
            .field("pointerTarget", &Image::pointerTarget)
            .field("type", &Image::type)
            .field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier)
            .field("fillMethod", &Image::fillMethod)
            .field("fillAmount", &Image::fillAmount)
            .field("fillOrigin", &Image::fillOrigin)
            .field("fillClockwise", &Image::fillClockwise);
    }
};

}  // namespace platform
