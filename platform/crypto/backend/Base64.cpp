#include <openssl/evp.h>

#include <algorithm>
#include <climits>

#include "platform/crypto/Base64.h"

namespace Crypto {
namespace {
bool InAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// EVP_DecodeBlock skips white space and does not check where "=" stands, so the text is checked
// here first: whole quads of alphabet characters, with at most two "=" and only at the end.
std::size_t PaddingOf(std::string_view text) {
    if (text.size() % 4 != 0) throw FormatError("Base64 text length is not a multiple of 4");
    std::size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    auto body = text.substr(0, text.size() - padding);
    if (!std::all_of(body.begin(), body.end(), InAlphabet)) throw FormatError("not a Base64 text");
    return padding;
}
}  // namespace

std::string Base64Encode(ByteView bytes) {
    if (bytes.size() > static_cast<std::size_t>(INT_MAX / 4 * 3 - 3)) throw std::length_error("Base64 input too large");
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');  // EVP writes a terminating zero
    int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

Bytes Base64Decode(std::string_view text) {
    std::size_t padding = PaddingOf(text);
    if (text.size() > static_cast<std::size_t>(INT_MAX)) throw std::length_error("Base64 text too large");
    Bytes bytes(text.size() / 4 * 3 + 1);
    int length = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                 static_cast<int>(text.size()));
    if (length < 0) throw FormatError("not a Base64 text");
    bytes.resize(static_cast<std::size_t>(length) - padding);  // EVP counts the padding as zero bytes
    return bytes;
}
}  // namespace Crypto
