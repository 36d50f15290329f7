#pragma once
#include "platform/desktop/Gl.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"

/// Signed-distance glyphs of a regular and a bold face in one texture, so text stays crisp at
/// any size. Baked once at start-up from TrueType files.
class FontAtlas {
public:
    struct Glyph {
        glm::vec2 uvMin, uvMax;
        glm::vec2 offset;  // from the pen on the baseline to the quad's top-left, bake pixels, y down
        glm::vec2 size;    // bake pixels
        float advance;     // bake pixels
    };

    FontAtlas() = default;
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    /// Reads both fonts and bakes the atlas (needs a current GL context for the texture);
    /// false with `error` naming the file when a font is missing or unreadable.
    bool Load(const std::string& regularPath, const std::string& boldPath, std::string& error);

    /// The glyph of `codepoint`, '?' for one the font lacks.
    const Glyph& Find(std::uint32_t codepoint, bool bold) const;
    /// Height from descender to ascender the glyphs were baked at (pixels).
    float bakeHeight() const { return kBakeHeight; }
    /// Ascender above the baseline and line advance, bake pixels.
    float ascent() const { return ascent_; }
    float lineAdvance() const { return lineAdvance_; }
    GLuint texture() const { return texture_; }

    static constexpr float kBakeHeight = 48.0f;

private:
    std::unordered_map<std::uint32_t, Glyph> glyphs_[2];
    Glyph fallback_{};
    float ascent_ = 0, lineAdvance_ = 0;
    GLuint texture_ = 0;
    std::vector<unsigned char> fontData_[2];
};

/// The default font files (DejaVu Sans), or those in $BALLCHAIN_FONT_DIR.
std::string DefaultFontPath(bool bold);
