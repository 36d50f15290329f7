#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Crypto {
using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

/// The bytes of a text, as they are (UTF-8 texts stay UTF-8); valid while `text` lives.
inline ByteView AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
}  // namespace Crypto
