#pragma once
#include <vector>

#include "platform/gl/FlatVertex.h"
#include "platform/gl/FontAtlas.h"
#include "platform/text/TextLabel.h"

/// Where a block of text goes: a box in the label's own plane (x right, y up), in the units of
/// `fontSize`. A zero width means one line per line break, centred on the box's position.
struct TextBox {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
};

/// Lays out a label's styled runs as glyph quads (word-wrapped to the box width, aligned as the
/// label says, centred vertically in the box) and appends them to `out`, each corner mapped
/// through `place` from the label plane to the target space. Reuses its buffers between calls.
/// `font` is a FontAtlas, or anything with its Find, bakeHeight, ascent and lineAdvance.
class GlyphLayout {
public:
    template <class Font, class Place>
    void Append(const Font& font, const TextLabel& label, const TextBox& box, float alpha, std::vector<FlatVertex>& out,
                Place place);

private:
    struct Item {
        const FontAtlas::Glyph* glyph;
        glm::vec4 color;
        bool bold, italic;
        float x;  // pen position on the line, bake pixels
        int line;
        std::uint32_t cp;
    };
    template <class Font>
    void Shape(const Font& font, const TextLabel& label, float wrapWidth);
    static std::uint32_t NextCodepoint(const std::string& s, std::size_t& i);
    std::vector<Item> items_;
    std::vector<float> lineWidths_;
};

#include "platform/gl/GlyphLayout.inl"
