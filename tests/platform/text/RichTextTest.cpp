/*
 * Parses marked-up labels into runs of text with one style each and compares them run by run.
 * Markup that cannot be understood has to come out as plain text, so nothing the label says is
 * lost.
 */
#include <gtest/gtest.h>

#include "platform/text/RichText.h"
#include "platform/text/TextLabel.h"

TEST(RichText, TagsSplitTheTextIntoStyledRuns) {
    const Color white = Color::White();
    const Color red(1, 0, 0, 1);
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    // Runs list text, colour, bold and italic. Eight hex digits include alpha: 80 is 128, so
    // 128/255.
    const Case cases[] = {
        {"+3 BALLS!", {{"+3 BALLS!", white}}},
        {"<color=#FF0000>x</color>5", {{"x", red}, {"5", white}}},
        {"<color=red><b>a</b>b</color>", {{"a", red, true}, {"b", red}}},
        {"<i>slanted</i>", {{"slanted", white, false, true}}},
        {"<color=#00FF0080>half</color>", {{"half", {0, 1, 0, 128 / 255.0f}}}},
        // Unknown tags, bad colours and unmatched closers are shown as they stand.
        {"a<size=3>b", {{"a<size=3>b", white}}},
        {"<color=nope>x", {{"<color=nope>x", white}}},
        {"x</b>", {{"x</b>", white}}},
        {"1 < 2", {{"1 < 2", white}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto runs = ParseRichText(c.text, white);
        // Stops here on a mismatch, because the loop below indexes both lists by the same number.
        ASSERT_EQ(runs.size(), c.runs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text);
            EXPECT_EQ(runs[i].color, c.runs[i].color);
            EXPECT_EQ(runs[i].bold, c.runs[i].bold);
            EXPECT_EQ(runs[i].italic, c.runs[i].italic);
        }
    }
    // Stripping removes the recognised tags and keeps the space between them.
    EXPECT_EQ(StripRichText("<b>LEVEL</b> <color=#FFFFFF>7</color>"), "LEVEL 7");
}
