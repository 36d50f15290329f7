// Bakes the font atlas two ways in one GL context and compares them glyph by glyph: a full bake
// written to an atlas file (as the build does) and read back, and glyphs baked one by one as
// they are asked for (no file). Metrics and each glyph's pixels must agree, an unknown
// character must give '?' in each, and baking on demand must leave the bound texture bound. An
// atlas file made from other fonts is not taken for these.
// Exit 0: all agree; 1: a difference (printed); 2: no GL 3.3 context here (the caller skips).
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gl/FontAtlas.h"

namespace {
constexpr int kSize = 1024;  // the atlas texture's edge

std::vector<unsigned char> Pixels(const FontAtlas& atlas) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(kSize) * kSize);
    glBindTexture(GL_TEXTURE_2D, atlas.texture());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// The glyph's own pixels, row by row.
std::vector<unsigned char> Cut(const std::vector<unsigned char>& pixels, const FontAtlas::Glyph& g) {
    std::vector<unsigned char> out;
    const int x0 = static_cast<int>(g.uvMin.x * kSize + 0.5f), y0 = static_cast<int>(g.uvMin.y * kSize + 0.5f);
    for (int y = 0; y < static_cast<int>(g.size.y); ++y)
        for (int x = 0; x < static_cast<int>(g.size.x); ++x)
            out.push_back(pixels[static_cast<std::size_t>(y0 + y) * kSize + static_cast<std::size_t>(x0 + x)]);
    return out;
}

bool SameMetrics(const FontAtlas::Glyph& a, const FontAtlas::Glyph& b) {
    return a.offset == b.offset && a.size == b.size && a.advance == b.advance;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: font_atlas_check CACHE-FOLDER\n");
        return 1;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 2;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* window = SDL_CreateWindow("atlas", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "no GL 3.3 context: %s\n", SDL_GetError());
        return 2;
    }
    int failures = 0;
    auto fail = [&failures](const std::string& what) {
        std::fprintf(stderr, "%s\n", what.c_str());
        ++failures;
    };
    {
        const std::filesystem::path file = std::filesystem::path(argv[1]) / "font-atlas.bin";
        const std::filesystem::path swapped = std::filesystem::path(argv[1]) / "swapped-atlas.bin";
        const std::string regularFont = DefaultFontPath(false), boldFont = DefaultFontPath(true);
        std::string error;
        FontAtlas baked, onDemand, stale;
        if (!FontAtlas::Write(regularFont, boldFont, file, error) ||
            !FontAtlas::Write(boldFont, regularFont, swapped, error) ||
            !baked.Load(regularFont, boldFont, error, file) || !onDemand.Load(regularFont, boldFont, error) ||
            !stale.Load(regularFont, boldFont, error, swapped)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        if (!baked.fromFile()) fail("the atlas was not read from its file");
        if (stale.fromFile()) fail("an atlas made from other fonts was read");
        if (baked.ascent() != onDemand.ascent() || baked.lineAdvance() != onDemand.lineAdvance())
            fail("the line metrics differ when baked on demand");

        // Baking on demand happens while the renderer has its own texture bound.
        GLuint other = 0;
        glGenTextures(1, &other);
        glBindTexture(GL_TEXTURE_2D, other);
        std::vector<std::uint32_t> codepoints;
        for (std::uint32_t c = 32; c < 127; ++c) codepoints.push_back(c);
        for (std::uint32_t c : {0xE9u, 0xFCu, 0x20ACu, 0x2026u, 0x2605u, 0x2699u, 0x21BBu}) codepoints.push_back(c);
        for (bool bold : {false, true})
            for (std::uint32_t c : codepoints) onDemand.Find(c, bold);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        if (static_cast<GLuint>(bound) != other) fail("baking on demand changed the bound texture");

        const std::vector<unsigned char> bakedPixels = Pixels(baked), onDemandPixels = Pixels(onDemand);
        for (bool bold : {false, true}) {
            for (std::uint32_t c : codepoints) {
                const FontAtlas::Glyph &a = baked.Find(c, bold), &d = onDemand.Find(c, bold);
                const std::string name = "U+" + std::to_string(c) + (bold ? " bold" : "");
                if (!SameMetrics(a, d)) fail(name + ": metrics differ when baked on demand");
                if (Cut(bakedPixels, a) != Cut(onDemandPixels, d)) fail(name + ": pixels differ when baked on demand");
            }
        }
        // A character the atlas does not hold is drawn as '?'.
        for (const FontAtlas* atlas : {&baked, &onDemand})
            if (!SameMetrics(atlas->Find(0x4E00, false), atlas->Find('?', false)))
                fail("an unknown character is not drawn as '?'");
        glDeleteTextures(1, &other);
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    std::printf("%d difference(s) between the atlas file and baking on demand\n", failures);
    return failures ? 1 : 0;
}
