/*
 * Checks how tagged text is cut into runs that carry their own weight, slant, colour and size.
 * Parsing starts from a base run, and summary() shows just what differs from it, so a table of
 * short strings can cover many inputs. The last test goes through Label, which supplies the base
 * style and can switch tags off.
 */
#include "platform/ui/rich_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/label.h"

using namespace platform;

namespace {

// Runs written as "text|flags" with b, i, c (a colour tag) and s (a size tag).
std::vector<std::string> summary(const std::vector<TextRun>& runs, const TextRun& base) {
    // Colour and size are flagged by comparison with `base`, so a tag that sets the base's own
    // value would show no flag.
    std::vector<std::string> out;
    for (const TextRun& r : runs) {
        std::string s = r.text + "|";
        s += r.bold ? "b" : "";
        s += r.italic ? "i" : "";
        s += r.color == base.color ? "" : "c";
        s += r.size == base.size ? "" : "s";
        out.push_back(s);
    }
    return out;
}

TEST(RichText, TagsSplitTheTextIntoRuns) {
    TextRun base;
    base.size = 20;
    struct Case {
        const char* text;
        std::vector<std::string> runs;
    };
    // Tags that are unknown, malformed, unmatched or hold a bad value stay in the text as written.
    // An unclosed tag applies up to the end, and a tag pair around nothing gives no run.
    const std::vector<Case> cases = {
        {"plain", {"plain|"}},
        {"a <b>bold</b> word", {"a |", "bold|b", " word|"}},
        {"<b><i>both</i></b>", {"both|bi"}},
        {"<color=#ff0000>red</color> and <color=red>red</color>", {"red|c", " and |", "red|c"}},
        {"<color=\"#00ff0080\">half</color>", {"half|c"}},
        {"<size=40>big</size>", {"big|s"}},
        {"<b>open to the end", {"open to the end|b"}},
        {"a < b > c", {"a < b > c|"}},
        {"</b>stray", {"</b>stray|"}},
        {"<color=nope>x</color>", {"<color=nope>x</color>|"}},
        {"<size=-3>x", {"<size=-3>x|"}},
        {"<b></b>", {}},
        {"<u>under</u>", {"<u>under</u>|"}},
        {"x<b>", {"x|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(summary(parseRichText(c.text, base), base), c.runs);
    }
}

// Eight hex digits include alpha: 33, 99 and cc give 0.2, 0.6 and 0.8.
TEST(RichText, ColourAndSizeValuesAreRead) {
    auto runs = parseRichText("<color=#336699cc><size=32>x</size></color>", TextRun{});
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_FLOAT_EQ(runs[0].color.r, 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(runs[0].color.b, 0x99 / 255.0f);
    EXPECT_FLOAT_EQ(runs[0].color.a, 0xcc / 255.0f);
    EXPECT_FLOAT_EQ(runs[0].size, 32);
    // Nested colours come back in order.
    auto nested = parseRichText("<color=red>a<color=blue>b</color>c</color>", TextRun{});
    ASSERT_EQ(nested.size(), 3u);
    // Closing the inner colour must bring back the outer one, not the base colour.
    EXPECT_EQ(nested[0].color, nested[2].color);
    EXPECT_FLOAT_EQ(nested[1].color.b, 1);
}

// The label's Bold is the base for both runs and the tag adds italic to the first alone. With
// richText off the tags are ordinary characters in a single run.
TEST(RichText, LabelAppliesItsStyleAndSwitch) {
    Label label;
    label.text = "<i>Level</i> Complete";
    label.fontStyle = Label::FontStyle::Bold;
    auto runs = label.runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[0].bold && runs[0].italic);
    EXPECT_TRUE(runs[1].bold && !runs[1].italic);
    EXPECT_EQ(label.plainText(), "Level Complete");
    label.richText = false;
    EXPECT_EQ(label.plainText(), "<i>Level</i> Complete");
    ASSERT_EQ(label.runs().size(), 1u);
}

}  // namespace
