/*
 * Turns the styled runs of a label into positioned glyphs, breaking lines at newlines and, if a
 * wrap width is given, between words. Shape decodes each run with NextCodepoint, advances a pen
 * and records every glyph in items_ and every line's width in lineWidths_. Both are rebuilt on
 * each call, and the items point at the font's glyphs, so they are usable only as long as those
 * glyphs exist.
 */
#include "platform/desktop/GlyphLayout.h"

namespace {
// Next codepoint of UTF-8 text; malformed bytes come out as '?'.
std::uint32_t NextCodepoint(const std::string& s, std::size_t& i) {
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    // The lead byte tells how many continuation bytes follow; -1 marks a stray continuation byte.
    // For C3 A9, extra is 1, the mask 0x1F leaves 3, and (3 << 6) | 0x29 gives 0xE9.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return '?';
    std::uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so the next call decodes it as a character of its
        // own.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}
}  // namespace

void GlyphLayout::Shape(const FontAtlas& font, const TextLabel& label, float wrapWidth) {
    items_.clear();
    lineWidths_.assign(1, 0.0f);
    float pen = 0.0f;
    int line = 0;
    // Kept across runs, so a word whose colour or weight changes midway still wraps as a whole.
    std::size_t wordStart = 0;  // first item of the current word
    auto newLine = [&] {
        lineWidths_.push_back(0.0f);
        ++line;
        pen = 0.0f;
    };
    for (const TextRun& run : label.runs()) {
        const glm::vec4 color(run.color.r, run.color.g, run.color.b, run.color.a);
        for (std::size_t i = 0; i < run.text.size();) {
            const std::uint32_t cp = NextCodepoint(run.text, i);
            if (cp == '\n') {
                newLine();
                wordStart = items_.size();
                continue;
            }
            const FontAtlas::Glyph& g = font.Find(cp, run.bold);
            if (cp == ' ') wordStart = items_.size() + 1;
            items_.push_back({&g, color, run.bold, run.italic, pen, line, cp});
            pen += g.advance;
            lineWidths_.back() = pen;
            // Past the box: move the current word to a new line (a word longer than the box stays).
            if (wrapWidth > 0.0f && pen > wrapWidth && cp != ' ' && wordStart < items_.size() &&
                items_[wordStart].x > 0.0f) {
                // With advances of 10 and a wrap width of 45, "ab cde" overflows at d (pen 50).
                // The word starts at x 30, so c and d move to 0 and 10, the pen becomes 20, and
                // the old line's width becomes 20, the x of the space, which leaves the trailing
                // space out.
                const float shift = items_[wordStart].x;
                lineWidths_.back() = wordStart > 0 && items_[wordStart - 1].cp == ' ' ? items_[wordStart - 1].x : shift;
                newLine();
                for (std::size_t k = wordStart; k < items_.size(); ++k) {
                    items_[k].x -= shift;
                    items_[k].line = line;
                }
                pen -= shift;
                lineWidths_.back() = pen;
            }
        }
    }
}
