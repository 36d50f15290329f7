/*
 * Turns bytes into lower-case hex and makes random strings; the text overload only views its
 * argument as unsigned bytes.
 */
#include "support/Bytes.h"

#include "platform/crypto/RandomBytes.h"

std::string Hex(std::span<const std::uint8_t> bytes) {
    static const char* digits = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        // High nibble first: 0x3a gives '3' (0x3a >> 4), then 'a' (0x3a & 15 = 10).
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

std::string Hex(std::string_view bytes) {
    return Hex(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::string RandomText(std::size_t size) {
    std::string text(size, '\0');
    Crypto::RandomBytes({reinterpret_cast<std::uint8_t*>(text.data()), size});
    return text;
}
