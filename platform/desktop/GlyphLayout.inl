#pragma once
// Template part of GlyphLayout.h.

template <class Place>
void GlyphLayout::Append(const FontAtlas& font, const TextLabel& label, const TextBox& box, float alpha,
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
