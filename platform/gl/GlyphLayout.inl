#pragma once
// Template part of GlyphLayout.h.

template <class Font, class Place>
void GlyphLayout::Append(const Font& font, const TextLabel& label, const TextBox& box, float alpha,
                         std::vector<FlatVertex>& out, Place place) {
    const float scale = label.fontSize() / font.bakeHeight();
    if (scale <= 0.0f) return;
    Shape(font, label, box.size.x > 0.0f ? box.size.x / scale : 0.0f);
    const int lines = static_cast<int>(lineWidths_.size());
    const float lineHeight = font.lineAdvance() * scale;
    const float blockHeight = lineHeight * static_cast<float>(lines);
    const float top = box.min.y + box.size.y * 0.5f + blockHeight * 0.5f;
    const Color tint = label.tint();
    const float outline = label.outlineWidth() * 0.5f;
    for (const Item& it : items_) {
        const FontAtlas::Glyph& g = *it.glyph;
        if (g.size.x <= 0.0f) continue;
        const float width = lineWidths_[static_cast<std::size_t>(it.line)] * scale;
        float left = box.min.x;
        if (label.alignment() == TextAlignment::Center) left = box.min.x + (box.size.x - width) * 0.5f;
        if (label.alignment() == TextAlignment::Right) left = box.min.x + box.size.x - width;
        const float baseline = top - font.ascent() * scale - lineHeight * static_cast<float>(it.line);
        const float x0 = left + (it.x + g.offset.x) * scale;
        const float y0 = baseline - g.offset.y * scale;  // top edge (offsets are y down)
        const float x1 = x0 + g.size.x * scale, y1 = y0 - g.size.y * scale;
        const float shear = it.italic ? 0.2f : 0.0f;
        const glm::vec2 corners[4] = {{x0 + shear * (y0 - baseline), y0},
                                      {x1 + shear * (y0 - baseline), y0},
                                      {x1 + shear * (y1 - baseline), y1},
                                      {x0 + shear * (y1 - baseline), y1}};
        const glm::vec2 uvs[4] = {g.uvMin, {g.uvMax.x, g.uvMin.y}, g.uvMax, {g.uvMin.x, g.uvMax.y}};
        const glm::vec4 color(it.color.r * tint.r, it.color.g * tint.g, it.color.b * tint.b,
                              it.color.a * tint.a * alpha);
        const glm::vec2 extra(it.bold ? 0.07f : 0.0f, outline);
        const int order[6] = {0, 1, 2, 0, 2, 3};
        for (int k : order) out.push_back({place(corners[k]), uvs[k], color, extra});
    }
}

template <class Font>
void GlyphLayout::Shape(const Font& font, const TextLabel& label, float wrapWidth) {
    items_.clear();
    lineWidths_.assign(1, 0.0f);
    float pen = 0.0f;
    int line = 0;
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
                const float shift = items_[wordStart].x;
                lineWidths_.back() = wordStart > 0 && items_[wordStart - 1].cp == ' ' ? items_[wordStart - 1].x : shift;
                const float moved = pen - shift;  // the moved part of the word starts the new line
                newLine();
                for (std::size_t k = wordStart; k < items_.size(); ++k) {
                    items_[k].x -= shift;
                    items_[k].line = line;
                }
                pen = moved;
                lineWidths_.back() = pen;
            }
        }
    }
}
