#include "app/desktop/text_layout.h"

#include <algorithm>

namespace app::desktop {

namespace {

struct Item {
    const LayoutRun* run;
    int codepoint;
    int glyph;
    float advance;  // box units, kerning with the previous glyph included
};

struct Line {
    std::vector<Item> items;
    float width = 0;
    float ascent = 0;
    float height = 0;
};

float lineHeightOf(const LayoutRun& r) {
    const FontFace& f = *r.face;
    return (f.ascent() - f.descent() + f.lineGap()) * f.scale(r.size);
}

void measure(Line& line, const LayoutRun* fallback) {
    line.width = 0;
    line.ascent = 0;
    line.height = 0;
    for (auto& it : line.items) {
        line.width += it.advance;
        line.ascent = std::max(line.ascent, it.run->face->ascent() * it.run->face->scale(it.run->size));
        line.height = std::max(line.height, lineHeightOf(*it.run));
    }
    // Trailing blanks take no room when aligning.
    for (auto i = line.items.rbegin(); i != line.items.rend() && i->codepoint == ' '; ++i) {
        line.width -= i->advance;
    }
    if (line.items.empty() && fallback) {
        line.ascent = fallback->face->ascent() * fallback->face->scale(fallback->size);
        line.height = lineHeightOf(*fallback);
    }
}

}  // namespace

TextBlock layoutText(const std::vector<LayoutRun>& runs, float boxWidth, float boxHeight, int alignX, int alignY) {
    TextBlock block;
    std::vector<Line> lines(1);
    const LayoutRun* last = nullptr;
    int previousGlyph = -1;
    const FontFace* previousFace = nullptr;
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
            if (previousGlyph >= 0 && previousFace == run.face) {
                adv += run.face->kerning(previousGlyph, g) * scale;
            }
            if (cp == ' ') {
                wordStart = line->items.size() + 1;
            } else if (boxWidth > 0 && lineWidth + adv > boxWidth + 1e-3f && wordStart > 0) {
                // Move the word begun on this line to a new one.
                Line next;
                next.items.assign(line->items.begin() + static_cast<long>(wordStart), line->items.end());
                line->items.resize(wordStart);
                lines.push_back(std::move(next));
                line = &lines.back();
                lineWidth = 0;
                for (auto& it : line->items) {
                    lineWidth += it.advance;
                }
                wordStart = 0;
            }
            line->items.push_back({&run, cp, g, adv});
            lineWidth += adv;
            previousGlyph = g;
            previousFace = run.face;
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
            if (it.codepoint != ' ') {
                block.glyphs.push_back({it.run->face, it.glyph, it.run->size, x, baseline, it.run->italic, it.run->color});
            }
            x += it.advance;
        }
        y += line.height;
    }
    return block;
}

}  // namespace app::desktop
