#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/reflect.h"
#include "platform/ui/font.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rich_text.h"

namespace platform {

// A rich text label: text in a font, laid out in its rectangle by its alignment.
class Label final : public Graphic {
public:
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };
    enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

    std::string text;                         // with tags when `richText` is set
    std::shared_ptr<Font> font;               // empty: the front end's default font
    float fontSize = 14;                      // canvas units
    FontStyle fontStyle = FontStyle::Normal;  // applies to the whole text
    Alignment alignment = Alignment::UpperLeft;
    bool richText = true;  // tags style the text; off: tags are shown as text

    // The text split into styled runs, sizes in canvas units.
    std::vector<TextRun> runs() const;
    // The text as the player reads it.
    std::string plainText() const;

    friend auto reflectEnum(Alignment) {
        return Enum<Alignment>("TextAlignment")
            .value("UpperLeft", Alignment::UpperLeft)
            .value("UpperCenter", Alignment::UpperCenter)
            .value("UpperRight", Alignment::UpperRight)
            .value("MiddleLeft", Alignment::MiddleLeft)
            .value("MiddleCenter", Alignment::MiddleCenter)
            .value("MiddleRight", Alignment::MiddleRight)
            .value("LowerLeft", Alignment::LowerLeft)
            .value("LowerCenter", Alignment::LowerCenter)
            .value("LowerRight", Alignment::LowerRight);
    }
    friend auto reflectEnum(FontStyle) {
        return Enum<FontStyle>("FontStyle")
            .value("Normal", FontStyle::Normal)
            .value("Bold", FontStyle::Bold)
            .value("Italic", FontStyle::Italic)
            .value("BoldAndItalic", FontStyle::BoldAndItalic);
    }

    static auto reflect() {
        return Reflect<Label>("Label")
            .field("text", &Label::text)
            .field("font", &Label::font)
            .field("fontSize", &Label::fontSize)
            .field("fontStyle", &Label::fontStyle)
            .field("alignment", &Label::alignment)
            .field("richText", &Label::richText)
            .field("color", &Label::color)
            .field("pointerTarget", &Label::pointerTarget);
    }
};

}  // namespace platform
