#include <mbedtls/base64.h>

#include <algorithm>

#include "platform/crypto/Base64.h"

namespace Crypto {
namespace {
bool InAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// The library's decoder skips white space and line breaks; the form the encoder writes is
// checked here first: whole quads of alphabet characters, with at most two "=" and only at the end.
void CheckForm(std::string_view text) {
    if (text.size() % 4 != 0) throw FormatError("Base64 text length is not a multiple of 4");
    std::size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    auto body = text.substr(0, text.size() - padding);
    if (!std::all_of(body.begin(), body.end(), InAlphabet)) throw FormatError("not a Base64 text");
}
}  // namespace

std::string Base64Encode(ByteView bytes) {
    if (bytes.empty()) return {};
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');  // the library writes a terminating zero
    std::size_t length = 0;
    if (mbedtls_base64_encode(reinterpret_cast<unsigned char*>(text.data()), text.size(), &length, bytes.data(),
                              bytes.size()) != 0)
        throw std::length_error("Base64 input too large");
    text.resize(length);
    return text;
}

Bytes Base64Decode(std::string_view text) {
    CheckForm(text);
    if (text.empty()) return {};
    Bytes bytes(text.size() / 4 * 3);
    std::size_t length = 0;
    if (mbedtls_base64_decode(bytes.data(), bytes.size(), &length, reinterpret_cast<const unsigned char*>(text.data()),
                              text.size()) != 0)
        throw FormatError("not a Base64 text");
    bytes.resize(length);
    return bytes;
}
}  // namespace Crypto
