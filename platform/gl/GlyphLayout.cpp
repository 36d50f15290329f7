/*
 * Decodes UTF-8 a codepoint at a time, advancing the caller's index.
 */
#include "platform/gl/GlyphLayout.h"

// Next codepoint of UTF-8 text; malformed bytes come out as '?'.
std::uint32_t GlyphLayout::NextCodepoint(const std::string& s, std::size_t& i) {
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return '?';
    // C3 A9: C3 & 1F is 3, then 3 << 6 | 29 (hex) gives E9.
    std::uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is left unread for the next call.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}
