#pragma once
#include "platform/gl/Gl.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"

/// Signed-distance glyphs of a regular and a bold face in one texture, so text stays crisp at
/// any size. Baked from TrueType files when the game is built and shipped beside them, so a
/// start-up only reads it.
class FontAtlas {
public:
    struct Glyph {
        glm::vec2 uvMin, uvMax;
        glm::vec2 offset;  // from the pen on the baseline to the quad's top-left, bake pixels, y down
        glm::vec2 size;    // bake pixels
        float advance;     // bake pixels
    };

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    /// Reads both fonts and the atlas (needs a current GL context for the texture); false with
    /// `error` naming the file when a font is missing or unreadable. The atlas comes from
    /// `atlasFile` when that holds one baked from the same font bytes (the one the build ships
    /// with its fonts); otherwise (no file, another font, a damaged file) each glyph is baked
    /// when it is first asked for, so a start-up bakes only the few glyphs its first screens
    /// show. The file is only read.
    bool Load(const std::string& regularPath, const std::string& boldPath, std::string& error,
              const std::filesystem::path& atlasFile = {});
    /// Load in two steps: Read does all of it but the texture and needs no GL context (it may
    /// run on another thread while the window opens); Upload makes the texture from what Read
    /// left (needs the context; false when no Read succeeded before it).
    bool Read(const std::string& regularPath, const std::string& boldPath, std::string& error,
              const std::filesystem::path& atlasFile = {});
    bool Upload();
    /// Whether the last Read took its atlas from the atlas file.
    bool fromFile() const { return fromFile_; }

    /// Bakes every glyph of both fonts and writes the atlas file (the build's step; no GL
    /// context needed). False with `error` for an unreadable font or an unwritable file.
    static bool Write(const std::string& regularPath, const std::string& boldPath,
                      const std::filesystem::path& atlasFile, std::string& error);

    /// The glyph of `codepoint`, '?' for one the font lacks. A glyph not baked yet is baked
    /// and added to the texture here, so this needs the GL context too.
    const Glyph& Find(std::uint32_t codepoint, bool bold) const;
    /// Height from descender to ascender the glyphs were baked at (pixels).
    float bakeHeight() const { return kBakeHeight; }
    /// Ascender above the baseline and line advance, bake pixels.
    float ascent() const { return ascent_; }
    float lineAdvance() const { return lineAdvance_; }
    GLuint texture() const { return texture_; }

    static constexpr float kBakeHeight = 48.0f;

private:
    // Filled as glyphs are baked (all at once, or one by one when baking on demand); the
    // references handed out stay valid as it grows.
    mutable std::unordered_map<std::uint32_t, Glyph> glyphs_[2];
    Glyph fallback_{};
    float ascent_ = 0, lineAdvance_ = 0;
    GLuint texture_ = 0;
    bool fromFile_ = false;
    std::vector<unsigned char> fontData_[2];
    std::vector<unsigned char> pending_;  // the atlas pixels from Read to Upload
    struct OnDemand;                      // the fonts and the packer while glyphs are baked one by one
    std::unique_ptr<OnDemand> onDemand_;

    void Bake(std::vector<unsigned char>& atlas);
    void StartOnDemand();
    const Glyph* BakeOne(std::uint32_t codepoint, int face) const;
    bool ReadFonts(const std::string& regularPath, const std::string& boldPath, std::string& error);
    bool ReadAtlas(const std::string& bytes, std::uint64_t key, std::vector<unsigned char>& atlas);
    std::string AtlasBytes(std::uint64_t key, const std::vector<unsigned char>& atlas) const;
};

/// The folder of the game's fonts: $BALLCHAIN_FONT_DIR; else the `fonts` folder the build or
/// the installation ships with its atlas (beside or above the program, or share/ballchain/fonts
/// of its prefix); else the system's DejaVu folder.
std::filesystem::path FontFolder();
/// The font files (DejaVu Sans and DejaVu Sans Bold) in FontFolder().
std::string DefaultFontPath(bool bold);
/// The atlas file shipped beside the fonts (FontFolder() / "font-atlas.bin").
std::filesystem::path DefaultAtlasPath();
