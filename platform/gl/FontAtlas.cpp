/*
 * Fills one texture with signed-distance glyphs of two faces, either from an atlas file baked
 * earlier or glyph by glyph as text asks for them. Read loads the fonts and tries the file, whose
 * key must match the font bytes and bake settings; if it is refused, StartOnDemand prepares the
 * packer and the pixels stay blank. Upload then makes the texture, and Find looks glyphs up,
 * calling BakeOne for new ones. Write takes the other road: Bake packs the whole set and
 * AtlasBytes lays it out in the order ReadAtlas expects.
 */
#include "platform/gl/FontAtlas.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include "platform/Log.h"
#include "platform/files/Files.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_set>

namespace {
constexpr int kAtlasSize = 1024;
constexpr int kPadding = 6;
constexpr unsigned char kOnEdge = 128;
// Distance units per pixel, about 21.3: a texel on the outline holds 128, one 3 pixels outside
// holds 64, and the value reaches 0 at 6 pixels, just where the padding ends. Changing the padding
// therefore changes the slope of the field too.
constexpr float kDistanceScale = 128.0f / kPadding;

// In one read: a character at a time costs milliseconds of start-up for a 700 KB font.
bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    // Opened at the end, so tellg gives the size; an empty file counts as unreadable.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size <= 0) return false;
    out.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    return static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()), size));
}

// The set both ways of baking share: 95 + 96 + 13 = 204 code points per face. BakeKey hashes the
// list in this order, so adding or reordering entries makes existing atlas files be refused until
// they are baked again.
std::vector<std::uint32_t> Codepoints() {
    std::vector<std::uint32_t> cps;
    for (std::uint32_t c = 32; c < 127; ++c) cps.push_back(c);
    for (std::uint32_t c = 0xA0; c <= 0xFF; ++c) cps.push_back(c);
    // Bullet, ellipsis, euro, arrows, and the interface's symbols: restart, play, star, cross,
    // gear, heart, note, minus.
    for (std::uint32_t c : {0x2022u, 0x2026u, 0x20ACu, 0x2190u, 0x2192u, 0x21BBu, 0x25B6u, 0x2605u, 0x2716u, 0x2699u,
                            0x2665u, 0x266Au, 0x2212u})
        cps.push_back(c);
    return cps;
}
}  // namespace

std::filesystem::path FontFolder() {
    namespace fs = std::filesystem;
    // A variable that is set but empty counts as unset.
    if (const char* dir = std::getenv("BALLCHAIN_FONT_DIR"); dir && *dir) return dir;
    // Found from the program's own place, as its assets are, so a moved build or installation
    // keeps its atlas.
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        for (fs::path dir = program.parent_path(); !dir.empty(); dir = dir.parent_path()) {
            for (const fs::path& candidate : {dir / "fonts", dir / "share" / "ballchain" / "fonts"})
                if (fs::is_regular_file(candidate / "font-atlas.bin", ec)) return candidate;
            // The root is its own parent, so without this the climb would never end.
            if (dir == dir.parent_path()) break;
        }
    return "/usr/share/fonts/truetype/dejavu";
}

std::string DefaultFontPath(bool bold) {
    return (FontFolder() / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf")).string();
}

std::filesystem::path DefaultAtlasPath() { return FontFolder() / "font-atlas.bin"; }

FontAtlas::FontAtlas() = default;

FontAtlas::~FontAtlas() {
    // Needs the GL context if a texture was made; an atlas that was never uploaded makes no GL
    // call here.
    if (texture_) glDeleteTextures(1, &texture_);
}

namespace {
constexpr char kAtlasMagic[8] = {'B', 'C', 'F', 'A', 'T', 'L', 'S', '1'};

// FNV-1a over the font bytes and everything else the bake depends on.
std::uint64_t BakeKey(const std::vector<unsigned char> fonts[2]) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    const float params[] = {float(kAtlasSize), float(kPadding), float(kOnEdge), kDistanceScale, FontAtlas::kBakeHeight};
    mix(params, sizeof params);
    const std::vector<std::uint32_t> cps = Codepoints();
    mix(cps.data(), cps.size() * sizeof(std::uint32_t));
    for (int f = 0; f < 2; ++f) {
        // The length goes in before the bytes, so the border between the two fonts counts: "ab"
        // with "c" hashes differently from "a" with "bc".
        const std::uint64_t size = fonts[f].size();
        mix(&size, sizeof size);
        mix(fonts[f].data(), fonts[f].size());
    }
    return h;
}

template <class T>
void Put(std::string& out, const T& value) {
    // Copies the value's memory as it stands, so T must be trivially copyable, and the file's
    // layout follows this build's types and byte order.
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Reads values off the front of a byte string; false once it runs short.
struct Reader {
    const std::string& bytes;
    std::size_t at = 0;
    template <class T>
    bool Get(T& value) {
        // `at` never passes the end, so the subtraction cannot wrap; a failed read leaves `at` and
        // `value` as they were.
        if (bytes.size() - at < sizeof value) return false;
        std::memcpy(&value, bytes.data() + at, sizeof value);
        at += sizeof value;
        return true;
    }
};
}  // namespace

bool FontAtlas::Load(const std::string& regularPath, const std::string& boldPath, std::string& error,
                     const std::filesystem::path& atlasFile) {
    // Upload runs only when Read succeeded, on the thread that has the context.
    return Read(regularPath, boldPath, error, atlasFile) && Upload();
}

bool FontAtlas::ReadFonts(const std::string& regularPath, const std::string& boldPath, std::string& error) {
    const std::string paths[2] = {regularPath, boldPath};
    for (int f = 0; f < 2; ++f) {
        stbtt_fontinfo info;
        if (!ReadFile(paths[f], fontData_[f]) || !stbtt_InitFont(&info, fontData_[f].data(), 0)) {
            error = "cannot read the font " + paths[f];
            return false;
        }
    }
    return true;
}

bool FontAtlas::Read(const std::string& regularPath, const std::string& boldPath, std::string& error,
                     const std::filesystem::path& atlasFile) {
    if (!ReadFonts(regularPath, boldPath, error)) return false;
    std::vector<unsigned char>& atlas = pending_;
    atlas.clear();
    fromFile_ = false;
    onDemand_.reset();
    if (!atlasFile.empty() && Files::Exists(atlasFile)) {
        try {
            // ReadAtlas may refuse a file after it has already stored metrics and some glyphs.
            // That does no harm: StartOnDemand below sets the metrics anew and empties both
            // tables, and Upload replaces the fallback. A file that cannot be read ends the same
            // way, with fromFile_ still false.
            fromFile_ = ReadAtlas(Files::ReadAll(atlasFile), BakeKey(fontData_), atlas);
        } catch (const FileError&) {
        }
    }
    if (!fromFile_) {
        StartOnDemand();
        // A blank atlas still goes to Upload, which makes the full-size texture BakeOne later
        // writes into. Zero reads as far outside an outline, so unused texels draw nothing.
        atlas.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    }
    return true;
}

bool FontAtlas::Write(const std::string& regularPath, const std::string& boldPath,
                      const std::filesystem::path& atlasFile, std::string& error) {
    FontAtlas font;
    if (!font.ReadFonts(regularPath, boldPath, error)) return false;
    std::vector<unsigned char> atlas;
    // Has to come before AtlasBytes, which writes out the glyphs, fallback and metrics that Bake
    // leaves in `font`.
    font.Bake(atlas);
    try {
        Files::WriteAtomically(atlasFile, font.AtlasBytes(BakeKey(font.fontData_), atlas));
    } catch (const FileError& e) {
        error = e.what();
        return false;
    }
    return true;
}

bool FontAtlas::Upload() {
    if (pending_.empty()) return false;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, pending_.data());
    // Swapping with an empty vector gives the megabyte back, which clear() need not do. It also
    // makes a second Upload without a new Read return false.
    std::vector<unsigned char>().swap(pending_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (onDemand_) {
        // Only possible once the texture exists, since BakeOne writes into it. With a file, the
        // fallback was read from there instead.
        const Glyph* question = BakeOne('?', 0);
        fallback_ = question ? *question : Glyph{};
    }
    return true;
}

namespace {
// One glyph's signed-distance bitmap (null pixels for a glyph without an outline, the space) and
// advance; the same for a full bake and for baking on demand.
struct Bitmap {
    // Owned by whoever called BakeGlyph, and released with stbtt_FreeSDF.
    unsigned char* pixels;
    int w, h, xoff, yoff;
    float advance;
    std::uint32_t cp;
    int face;
};

Bitmap BakeGlyph(const stbtt_fontinfo& info, float scale, std::uint32_t cp, int face) {
    // Width and height start at zero, which is what a glyph without an outline keeps.
    Bitmap b{nullptr, 0, 0, 0, 0, 0, cp, face};
    b.pixels = stbtt_GetCodepointSDF(&info, scale, static_cast<int>(cp), kPadding, kOnEdge, kDistanceScale, &b.w, &b.h,
                                     &b.xoff, &b.yoff);
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&info, static_cast<int>(cp), &advance, &lsb);
    // Font units to bake pixels: an advance of 1000 at a scale of 0.02 is 20 pixels.
    b.advance = static_cast<float>(advance) * scale;
    return b;
}

// The glyph of a bitmap placed at (x, y) in the atlas.
FontAtlas::Glyph PlacedGlyph(const Bitmap& b, int x, int y) {
    FontAtlas::Glyph g{};
    g.advance = b.advance;
    // Texels to texture coordinates: a 32 x 64 bitmap at (512, 256) spans (0.5, 0.25) to (0.53125,
    // 0.3125). The bitmap includes the padding, so the drawn quad has room for outlines beyond the
    // letter's edge.
    g.uvMin = glm::vec2(x, y) / float(kAtlasSize);
    g.uvMax = glm::vec2(x + b.w, y + b.h) / float(kAtlasSize);
    g.offset = glm::vec2(b.xoff, b.yoff);
    g.size = glm::vec2(b.w, b.h);
    return g;
}
}  // namespace

// Must stay at one address while in use: the packer's context points into itself and into `nodes`,
// so neither may be moved or resized after stbrp_init_target. The font infos likewise point into
// fontData_ instead of holding a copy.
struct FontAtlas::OnDemand {
    stbtt_fontinfo info[2];
    float scale[2];
    stbrp_context packer;
    std::vector<stbrp_node> nodes;
    std::unordered_set<std::uint32_t> codepoints;  // those a full bake would have
    bool warnedFull = false;
};

// Renders every bitmap first and packs them in one call, which lets the packer order them by size
// and fill the square more tightly than one at a time.
void FontAtlas::Bake(std::vector<unsigned char>& atlas) {
    stbtt_fontinfo info[2];
    float scale[2];
    for (int f = 0; f < 2; ++f) {
        stbtt_InitFont(&info[f], fontData_[f].data(), 0);
        scale[f] = stbtt_ScaleForPixelHeight(&info[f], kBakeHeight);
    }
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info[0], &asc, &desc, &gap);
    ascent_ = static_cast<float>(asc) * scale[0];
    // The descender is negative, so subtracting it adds its depth. With ascender 1900, descender
    // -500 and gap 100 the scale is 48 / 2400 = 0.02, the ascent 38 and the line advance 50. The
    // regular face's metrics serve both faces.
    lineAdvance_ = static_cast<float>(asc - desc + gap) * scale[0];

    std::vector<Bitmap> bitmaps;
    for (int f = 0; f < 2; ++f) {
        for (std::uint32_t cp : Codepoints()) {
            // Index 0 means the font lacks the character; it is left out, so Find answers with the
            // fallback. The space is kept regardless, because text needs its advance.
            if (!stbtt_FindGlyphIndex(&info[f], static_cast<int>(cp)) && cp != ' ') continue;
            bitmaps.push_back(BakeGlyph(info[f], scale[f], cp, f));
        }
    }
    std::vector<stbrp_rect> rects(bitmaps.size());
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        rects[i].id = static_cast<int>(i);
        // One spare texel to the right and below keeps linear filtering from mixing in the
        // neighbouring glyph.
        rects[i].w = bitmaps[i].w + 1;
        rects[i].h = bitmaps[i].h + 1;
    }
    stbrp_context packer;
    // One node per texel of width lets the packer place rectangles at any x; with fewer it would
    // round widths up.
    std::vector<stbrp_node> nodes(kAtlasSize);
    stbrp_init_target(&packer, kAtlasSize, kAtlasSize, nodes.data(), static_cast<int>(nodes.size()));
    stbrp_pack_rects(&packer, rects.data(), static_cast<int>(rects.size()));

    atlas.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    for (const stbrp_rect& r : rects) {
        Bitmap& b = bitmaps[static_cast<std::size_t>(r.id)];
        Glyph g{};
        g.advance = b.advance;
        // A glyph that has no outline or found no room keeps just its advance: it draws nothing,
        // but the text after it stays in place.
        if (r.was_packed && b.pixels) {
            for (int y = 0; y < b.h; ++y)
                for (int x = 0; x < b.w; ++x)
                    atlas[static_cast<std::size_t>(r.y + y) * kAtlasSize + static_cast<std::size_t>(r.x + x)] =
                        b.pixels[y * b.w + x];
            g = PlacedGlyph(b, r.x, r.y);
        }
        if (b.pixels) stbtt_FreeSDF(b.pixels, nullptr);
        glyphs_[b.face][b.cp] = g;
    }
    fallback_ = glyphs_[0].count('?') ? glyphs_[0]['?'] : Glyph{};
}

void FontAtlas::StartOnDemand() {
    onDemand_ = std::make_unique<OnDemand>();
    OnDemand& d = *onDemand_;
    for (int f = 0; f < 2; ++f) {
        stbtt_InitFont(&d.info[f], fontData_[f].data(), 0);
        d.scale[f] = stbtt_ScaleForPixelHeight(&d.info[f], kBakeHeight);
    }
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&d.info[0], &asc, &desc, &gap);
    // Computed as in Bake, so text is laid out alike whether or not an atlas file was found.
    ascent_ = static_cast<float>(asc) * d.scale[0];
    lineAdvance_ = static_cast<float>(asc - desc + gap) * d.scale[0];
    d.nodes.resize(kAtlasSize);
    stbrp_init_target(&d.packer, kAtlasSize, kAtlasSize, d.nodes.data(), static_cast<int>(d.nodes.size()));
    const std::vector<std::uint32_t> cps = Codepoints();
    d.codepoints.insert(cps.begin(), cps.end());
    glyphs_[0].clear();
    glyphs_[1].clear();
}

// Bakes one glyph into its own place in the texture; null for one a full bake would not have.
const FontAtlas::Glyph* FontAtlas::BakeOne(std::uint32_t codepoint, int face) const {
    OnDemand& d = *onDemand_;
    // The same choice as in Bake, so a character does not appear in one mode and fall back in the
    // other.
    if (!d.codepoints.count(codepoint) ||
        (!stbtt_FindGlyphIndex(&d.info[face], static_cast<int>(codepoint)) && codepoint != ' '))
        return nullptr;
    const Bitmap b = BakeGlyph(d.info[face], d.scale[face], codepoint, face);
    Glyph g{};
    g.advance = b.advance;
    if (b.pixels) {
        stbrp_rect r{};
        r.w = b.w + 1;
        r.h = b.h + 1;
        // The context remembers earlier calls, so each glyph lands beside those already placed and
        // nothing in the texture moves.
        stbrp_pack_rects(&d.packer, &r, 1);
        if (r.was_packed) {
            // Drawing may have any texture bound: put back what was there.
            GLint bound = 0;
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
            glBindTexture(GL_TEXTURE_2D, texture_);
            // Rows are packed tightly. Under GL's default alignment of 4, a bitmap 13 texels wide
            // would be read as 16 bytes a row and come out slanted.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, b.w, b.h, GL_RED, GL_UNSIGNED_BYTE, b.pixels);
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
            g = PlacedGlyph(b, r.x, r.y);
        } else if (!d.warnedFull) {
            d.warnedFull = true;
            Log::Warning("the font atlas is full: some characters are not drawn");
        }
        stbtt_FreeSDF(b.pixels, nullptr);
    }
    // Stored even when there was no room, so it is not baked again on each request. The map keeps
    // its elements in place as it grows, which lets callers hold on to the returned pointer.
    return &(glyphs_[face][codepoint] = g);
}

bool FontAtlas::ReadAtlas(const std::string& bytes, std::uint64_t key, std::vector<unsigned char>& atlas) {
    Reader in{bytes};
    char magic[sizeof kAtlasMagic];
    std::uint64_t storedKey = 0;
    std::uint32_t count = 0;
    // Fields are read in the order AtlasBytes writes them. The key is compared before any member
    // is changed, so a file for other fonts or settings leaves the atlas untouched.
    if (!in.Get(magic) || std::memcmp(magic, kAtlasMagic, sizeof magic) != 0 || !in.Get(storedKey) ||
        storedKey != key || !in.Get(ascent_) || !in.Get(lineAdvance_) || !in.Get(fallback_) || !in.Get(count))
        return false;
    glyphs_[0].clear();
    glyphs_[1].clear();
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint8_t face = 0;
        std::uint32_t cp = 0;
        Glyph g{};
        // A face above 1 would index past the two tables. An absurd count does no harm either: the
        // loop stops as soon as the bytes run out.
        if (!in.Get(face) || face > 1 || !in.Get(cp) || !in.Get(g)) return false;
        glyphs_[face][cp] = g;
    }
    const std::size_t pixels = static_cast<std::size_t>(kAtlasSize) * kAtlasSize;
    // Exactly 1024 x 1024 = 1,048,576 bytes must remain; a file cut short and one with extra bytes
    // at the end are both refused.
    if (bytes.size() - in.at != pixels) return false;
    atlas.assign(bytes.begin() + static_cast<std::ptrdiff_t>(in.at), bytes.end());
    return true;
}

std::string FontAtlas::AtlasBytes(std::uint64_t key, const std::vector<unsigned char>& atlas) const {
    std::string out(kAtlasMagic, sizeof kAtlasMagic);
    Put(out, key);
    Put(out, ascent_);
    Put(out, lineAdvance_);
    Put(out, fallback_);
    Put(out, static_cast<std::uint32_t>(glyphs_[0].size() + glyphs_[1].size()));
    for (std::uint8_t face = 0; face < 2; ++face)
        for (const auto& [cp, g] : glyphs_[face]) {
            // Each record is one byte of face, four of code point, then the Glyph, with no padding
            // between them. The map's order is arbitrary, which is fine because ReadAtlas stores
            // each record by its own face and code point.
            Put(out, face);
            Put(out, cp);
            Put(out, g);
        }
    out.append(reinterpret_cast<const char*>(atlas.data()), atlas.size());
    return out;
}

const FontAtlas::Glyph& FontAtlas::Find(std::uint32_t codepoint, bool bold) const {
    const auto& table = glyphs_[bold ? 1 : 0];
    if (auto it = table.find(codepoint); it != table.end()) return it->second;
    // With an atlas from a file nothing can be added, so what it lacks stays the fallback.
    if (!onDemand_) return fallback_;
    // Asked for the first time: baked now, or remembered as one the font lacks.
    const Glyph* baked = BakeOne(codepoint, bold ? 1 : 0);
    // The fallback is copied into the table under this code point, so the next request ends at the
    // lookup above. Being a copy, it needs fallback_ set beforehand, which Upload does.
    return baked ? *baked : (glyphs_[bold ? 1 : 0][codepoint] = fallback_);
}
