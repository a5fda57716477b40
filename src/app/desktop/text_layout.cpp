#include "app/desktop/text_layout.h"

#include <algorithm>

namespace app::desktop {

namespace {

struct Item {
    const LayoutRun* run;
    int codepoint;
    int glyph;
    float kerning;  // box units the pen moves before the glyph, by its pair with the previous one
    float advance;  // box units the pen moves after it
};

struct Line {
    std::vector<Item> items;
    float width = 0;
    float ascent = 0;
    float height = 0;
};

float lineHeightOf(const LayoutRun& r) {
    const platform::FontFace& f = *r.face;
    return (f.ascent() - f.descent() + f.lineGap()) * f.scale(r.size);
}

void measure(Line& line, const LayoutRun* fallback) {
    line.width = 0;
    line.ascent = 0;
    line.height = 0;
    for (auto& it : line.items) {
        line.width += it.kerning + it.advance;
        line.ascent = std::max(line.ascent, it.run->face->ascent() * it.run->face->scale(it.run->size));
        line.height = std::max(line.height, lineHeightOf(*it.run));
    }
    // Trailing blanks take no room when aligning.
    for (auto i = line.items.rbegin(); i != line.items.rend() && i->codepoint == ' '; ++i) {
        line.width -= i->kerning + i->advance;
    }
    if (line.items.empty() && fallback) {
        line.ascent = fallback->face->ascent() * fallback->face->scale(fallback->size);
        line.height = lineHeightOf(*fallback);
    }
}

}  // namespace

TextBlock layoutText(const std::vector<LayoutRun>& runs, float boxWidth, float boxHeight, int alignX,
                     int alignY) {
    TextBlock block;
    std::vector<Line> lines(1);
    const LayoutRun* last = nullptr;
    int previousGlyph = -1;
    const LayoutRun* previousRun = nullptr;
    float lineWidth = 0;
    size_t wordStart = 0;  // first item of the word being built on the current line
    for (const auto& run : runs) {
        if (!run.face || run.size <= 0) {
            continue;
        }
        last = &run;
        float scale = run.face->scale(run.size);
        for (int cp : run.codepoints) {
            Line* line = &lines.back();
            if (cp == '\n') {
                lines.emplace_back();
                lineWidth = 0;
                wordStart = 0;
                previousGlyph = -1;
                continue;
            }
            if (cp == '\r') {
                continue;
            }
            if (cp == '\t') {
                cp = ' ';
            }
            int g = run.face->glyph(cp);
            float adv = run.face->advance(g) * scale;
            // A pair kerns only within one face at one size; the pen moves by it before the second
            // glyph, so that the second one tucks in rather than the glyph after it.
            float kern = 0;
            if (previousGlyph >= 0 && previousRun && previousRun->face == run.face &&
                previousRun->size == run.size) {
                kern = run.face->kerning(previousGlyph, g) * scale;
            }
            if (cp == ' ') {
                wordStart = line->items.size() + 1;
            } else if (boxWidth > 0 && lineWidth + kern + adv > boxWidth + 1e-3f && wordStart > 0) {
                // Move the word begun on this line to a new one, where its first glyph has no
                // neighbour to kern with.
                Line next;
                next.items.assign(line->items.begin() + static_cast<long>(wordStart), line->items.end());
                line->items.resize(wordStart);
                lines.push_back(std::move(next));
                line = &lines.back();
                if (!line->items.empty()) {
                    line->items.front().kerning = 0;
                }
                lineWidth = 0;
                for (auto& it : line->items) {
                    lineWidth += it.kerning + it.advance;
                }
                wordStart = 0;
                if (line->items.empty()) {
                    kern = 0;
                }
            }
            line->items.push_back({&run, cp, g, kern, adv});
            lineWidth += kern + adv;
            previousGlyph = g;
            previousRun = &run;
        }
    }
    if (!last) {
        return block;
    }
    float total = 0;
    for (auto& line : lines) {
        measure(line, last);
        total += line.height;
        block.width = std::max(block.width, line.width);
    }
    block.lines = static_cast<int>(lines.size());
    block.height = total;
    float y = (boxHeight - total) * 0.5f * static_cast<float>(std::clamp(alignY, 0, 2));
    for (auto& line : lines) {
        float x = (boxWidth - line.width) * 0.5f * static_cast<float>(std::clamp(alignX, 0, 2));
        float baseline = y + line.ascent;
        for (auto& it : line.items) {
            x += it.kerning;
            if (it.codepoint != ' ') {
                block.glyphs.push_back(
                    {it.run->face, it.glyph, it.run->size, x, baseline, it.run->italic, it.run->color});
            }
            x += it.advance;
        }
        y += line.height;
    }
    return block;
}

}  // namespace app::desktop
