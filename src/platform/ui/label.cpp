/*
 * Turns a label's text into styled runs or plain text, reading tags only when richText is set. The
 * label's own style, colour and size form the base run handed to parseRichText.
 */
#include "platform/ui/label.h"

namespace platform {

std::vector<TextRun> Label::runs() const {
    TextRun base;
    base.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    base.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    base.color = color;
    base.size = fontSize;
    if (!richText) {
        base.text = text;
        return text.empty() ? std::vector<TextRun>{} : std::vector<TextRun>{base};
    }
    return parseRichText(text, base);
}

std::string Label::plainText() const {
    return richText ? plainRichText(text) : text;
}

}  // namespace platform
