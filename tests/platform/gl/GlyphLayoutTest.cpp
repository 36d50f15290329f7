#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/gl/GlyphLayout.h"
#include "platform/loop/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/text/TextLabel.h"

namespace {
// A font of even glyphs: every glyph advances 10 bake pixels, spaces draw nothing; baked at
// 10 pixels, so a label of font size 10 lays out in bake pixels.
struct EvenFont {
    FontAtlas::Glyph glyph{{0, 0}, {1, 1}, {0, -8}, {10, 10}, 10};
    FontAtlas::Glyph space{{0, 0}, {0, 0}, {0, 0}, {0, 0}, 10};
    const FontAtlas::Glyph& Find(std::uint32_t cp, bool) const { return cp == ' ' ? space : glyph; }
    float bakeHeight() const { return 10; }
    float ascent() const { return 8; }
    float lineAdvance() const { return 12; }
};

struct Line {
    float top;                 // the top edge of its glyph quads
    std::vector<float> lefts;  // the left edge of each glyph quad
};

// The glyph quads of a label of font size 10 in a box `boxWidth` x 100 at the origin, by line
// from the top.
std::vector<Line> LaidOutLines(const std::string& text, float boxWidth) {
    Engine::Reset();
    TextLabel& label = GameObject::Create("Label").AddComponent<TextLabel>();
    label.setText(text);
    label.setFontSize(10);
    GlyphLayout layout;
    std::vector<FlatVertex> quads;
    layout.Append(EvenFont{}, label, TextBox{{0, 0}, {boxWidth, 100}}, 1.0f, quads,
                  [](const glm::vec2& p) { return glm::vec3(p, 0.0f); });
    std::map<float, std::vector<float>, std::greater<>> byTop;
    for (std::size_t i = 0; i < quads.size(); i += 6) byTop[quads[i].position.y].push_back(quads[i].position.x);
    Engine::Reset();
    std::vector<Line> lines;
    for (const auto& [top, lefts] : byTop) lines.push_back({top, lefts});
    return lines;
}

// Where a centred label puts the glyphs of `line` (its spaces take room and draw nothing).
std::vector<float> CentredLefts(const std::string& line, float boxWidth) {
    const float left = (boxWidth - 10.0f * float(line.size())) * 0.5f;
    std::vector<float> out;
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] != ' ') out.push_back(left + 10.0f * float(i));
    return out;
}
}  // namespace

// Every line of a wrapped label is laid out like a label of that line alone: its glyphs one
// advance apart, centred in the box, and the lines one line advance apart, centred as a block.
TEST(GlyphLayout, EveryWrappedLineIsPlacedLikeALineOfItsOwn) {
    struct Case {
        const char* text;
        float boxWidth;
        std::vector<std::string> lines;
    };
    const Case kCases[] = {
        {"AAA BBB CC", 75, {"AAA BBB", "CC"}},            // the word's first glyph crosses the edge
        {"AAAA BBBBBB", 75, {"AAAA", "BBBBBB"}},          // its third glyph does
        {"AA BB CC DD", 45, {"AA", "BB", "CC", "DD"}},    // a wrapped line wraps again
        {"AAA\nBBBB CCCC", 75, {"AAA", "BBBB", "CCCC"}},  // a line break, then a wrap
        {"AAAAAAAAAA", 50, {"AAAAAAAAAA"}},               // a word wider than the box stays whole
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        const std::vector<Line> lines = LaidOutLines(c.text, c.boxWidth);
        ASSERT_EQ(lines.size(), c.lines.size());
        const float blockTop = 50.0f + 6.0f * float(lines.size());  // the box's middle + half the block
        for (std::size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE("line " + std::to_string(i + 1));
            EXPECT_FLOAT_EQ(lines[i].top, blockTop - 12.0f * float(i));
            const std::vector<float> expected = CentredLefts(c.lines[i], c.boxWidth);
            ASSERT_EQ(lines[i].lefts.size(), expected.size());
            for (std::size_t k = 0; k < expected.size(); ++k)
                EXPECT_FLOAT_EQ(lines[i].lefts[k], expected[k]) << "glyph " << k;
        }
    }
}
