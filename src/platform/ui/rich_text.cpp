/*
 * Turns tagged label text into styled runs in one pass from left to right. parseRichText() finds
 * the tags and cuts the text between them, while Parser keeps the open styles as counts and stacks
 * and collects the finished pieces. A recognised tag goes through Parser::apply() twice, first as
 * a test and then to take effect, with the text before it emitted in between. Text that does not
 * parse as a tag is kept and ends up in a run.
 */
#include "platform/ui/rich_text.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/core/chars.h"

namespace platform {
namespace {

// The match is exact and case-sensitive, so "Red" is no colour and its tag stays in the text.
std::optional<Color> namedColor(std::string_view name) {
    static const std::pair<std::string_view, Color> kNames[] = {
        {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},
        {"lime", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},
        {"yellow", {1, 0.92f, 0.016f, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"orange", {1, 0.65f, 0, 1}},
        {"purple", {0.5f, 0, 0.5f, 1}},
    };
    for (const auto& [n, c] : kNames) {
        if (n == name) {
            return c;
        }
    }
    return std::nullopt;
}

// Matching quotes around the value are dropped first. After the #, six digits leave alpha at 1 and
// eight set it: #ff8000 gives red 1, green 128/255 (about 0.502), blue 0, alpha 1.
std::optional<Color> parseColor(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        v = v.substr(1, v.size() - 2);
    }
    if (v.empty() || v[0] != '#') {
        return namedColor(v);
    }
    v.remove_prefix(1);
    if (v.size() != 6 && v.size() != 8) {
        return std::nullopt;
    }
    float parts[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size() / 2; ++i) {
        unsigned byte = 0;
        auto res = std::from_chars(v.data() + i * 2, v.data() + i * 2 + 2, byte, 16);
        // Both digits must be consumed: in #0x1234 the first pair parses as 0 but stops at the x,
        // so the colour is refused.
        if (res.ec != std::errc() || res.ptr != v.data() + i * 2 + 2) {
            return std::nullopt;
        }
        parts[i] = static_cast<float>(byte) / 255.0f;
    }
    return Color{parts[0], parts[1], parts[2], parts[3]};
}

// The whole value must be one finite number above zero, so 12px, 0 and -3 are refused.
std::optional<float> parseSize(std::string_view v) {
    float size = 0;
    auto res = platform::fromChars(v.data(), v.data() + v.size(), size);
    if (res.ec != std::errc() || res.ptr != v.data() + v.size() || !std::isfinite(size) || size <= 0) {
        return std::nullopt;
    }
    return size;
}

struct Parser {
    const TextRun& base;
    std::vector<TextRun> runs;
    // Counts rather than flags, so that in <b><b>x</b>y</b> the y is still bold.
    int bold = 0;
    int italic = 0;
    std::vector<Color> colors;
    std::vector<float> sizes;

    TextRun style() const {
        TextRun r;
        r.bold = base.bold || bold > 0;
        r.italic = base.italic || italic > 0;
        // The innermost open tag wins; closing it brings back the one around it, or the base
        // style.
        r.color = colors.empty() ? base.color : colors.back();
        r.size = sizes.empty() ? base.size : sizes.back();
        return r;
    }

    void emit(std::string_view piece) {
        if (piece.empty()) {
            return;
        }
        TextRun r = style();
        // Extends the last run when the style has not really changed: in a<b></b>c the empty piece
        // is skipped and c joins a, giving one run.
        if (!runs.empty()) {
            TextRun& last = runs.back();
            if (last.bold == r.bold && last.italic == r.italic && last.color == r.color &&
                last.size == r.size) {
                last.text += piece;
                return;
            }
        }
        r.text = piece;
        runs.push_back(std::move(r));
    }

    // Whether a tag is one we know (else it is text); when `commit`, also applies its effect.
    bool apply(std::string_view tag, bool commit) {
        if (tag == "b" || tag == "i") {
            if (commit) {
                ++(tag == "b" ? bold : italic);
            }
        } else if (tag == "/b" || tag == "/i") {
            int& depth = tag == "/b" ? bold : italic;
            if (depth == 0) {
                return false;
            }
            if (commit) {
                --depth;
            }
        } else if (tag == "/color" || tag == "/size") {
            bool open = tag == "/color" ? !colors.empty() : !sizes.empty();
            if (!open) {
                return false;
            }
            if (commit) {
                tag == "/color" ? colors.pop_back() : sizes.pop_back();
            }
        } else if (tag.starts_with("color=")) {
            auto c = parseColor(tag.substr(6));
            if (!c) {
                return false;
            }
            if (commit) {
                colors.push_back(*c);
            }
        } else if (tag.starts_with("size=")) {
            auto s = parseSize(tag.substr(5));
            if (!s) {
                return false;
            }
            if (commit) {
                sizes.push_back(*s);
            }
        } else {
            return false;
        }
        return true;
    }
};

}  // namespace

std::vector<TextRun> parseRichText(std::string_view text, const TextRun& base) {
    Parser p{base, {}, 0, 0, {}, {}};
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                if (p.apply(tag, false)) {
                    // The text before the tag keeps the style it was written in.
                    p.emit(text.substr(start, i - start));
                    p.apply(tag, true);
                    i = close + 1;
                    start = i;
                    continue;
                }
            }
        }
        // Moves on by one character, not past the '>', because a real tag may start inside: in "1
        // < 2 <b>x</b>" the first '<' pairs with the '>' of <b>, fails, and <b> is still found
        // afterwards.
        ++i;
    }
    p.emit(text.substr(start));
    return p.runs;
}

// Goes through the same parser, so exactly the tags that parseRichText() honours disappear; the
// default style does not matter here.
std::string plainRichText(std::string_view text) {
    std::string out;
    for (const TextRun& r : parseRichText(text, TextRun{})) {
        out += r.text;
    }
    return out;
}

}  // namespace platform
