/*
 * Turns tagged text into runs of uniform style in one left-to-right pass. Characters gather in a
 * buffer under the current style; a recognised tag closes the run and changes the style, while
 * anything else stays as text. Stripping tags reuses the same parser, so both agree on what counts
 * as a tag.
 */
#include "platform/text/RichText.h"

#include <cctype>
#include <utility>

bool ParseColorName(std::string_view name, Color& out) {
    static const std::pair<const char*, Color> named[] = {
        {"red", {1, 0, 0, 1}},           {"green", {0, 0.5f, 0, 1}},
        {"blue", {0, 0, 1, 1}},          {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.5f, 0, 1}},     {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},         {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},       {"purple", {0.63f, 0.13f, 0.94f, 1}}};
    if (!name.empty() && name.front() == '"' && name.size() >= 2 && name.back() == '"')
        name = name.substr(1, name.size() - 2);
    if (!name.empty() && name[0] == '#') {
        const std::string_view hex = name.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return false;
        // Alpha starts at 255, so the six-digit form is opaque.
        unsigned v[4] = {0, 0, 0, 255};
        for (std::size_t i = 0; i < hex.size(); i += 2) {
            unsigned byte = 0;
            for (std::size_t k = 0; k < 2; ++k) {
                const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(hex[i + k])));
                if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
                // Builds the byte one digit at a time: "80" gives 8 * 16 + 0 = 128, about 0.5
                // after the division by 255.
                byte = byte * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : c - 'a' + 10);
            }
            v[i / 2] = byte;
        }
        out = Color(v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f);
        return true;
    }
    for (const auto& [n, c] : named)
        if (name == n) {
            out = c;
            return true;
        }
    return false;
}

namespace {
// The colours form a stack with the base colour at the bottom, which </color> cannot pop. Bold and
// italic are depth counts, so an inner </b> leaves the outer bold on.
struct Style {
    std::vector<Color> colors;
    int bold = 0, italic = 0;
};

// Applies the tag `tag` (without brackets); false when it is not one we know.
bool ApplyTag(std::string_view tag, Style& s) {
    if (tag == "b") return ++s.bold, true;
    if (tag == "i") return ++s.italic, true;
    if (tag == "/b") return s.bold > 0 ? (--s.bold, true) : false;
    if (tag == "/i") return s.italic > 0 ? (--s.italic, true) : false;
    if (tag == "/color") return s.colors.size() > 1 ? (s.colors.pop_back(), true) : false;
    if (tag.substr(0, 6) == "color=") {
        Color c;
        if (!ParseColorName(tag.substr(6), c)) return false;
        s.colors.push_back(c);
        return true;
    }
    return false;
}
}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, const Color& base, bool boldBase) {
    std::vector<TextRun> runs;
    Style style;
    style.colors.push_back(base);
    std::string current;
    auto flush = [&] {
        if (current.empty()) return;
        runs.push_back({std::move(current), style.colors.back(), boldBase || style.bold > 0, style.italic > 0});
        current.clear();
    };
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                // The tag is tried on a copy because flush must still use the old style for the
                // text before it.
                Style next = style;
                if (ApplyTag(text.substr(i + 1, close - i - 1), next)) {
                    flush();
                    style = std::move(next);
                    i = close + 1;
                    continue;
                }
            }
        }
        // Only one character is consumed after a failed tag, so in "a < <b>x</b>" the first
        // bracket stays as text and <b> is still found.
        current += text[i++];
    }
    flush();
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (const TextRun& run : ParseRichText(text, Color::White())) out += run.text;
    return out;
}
