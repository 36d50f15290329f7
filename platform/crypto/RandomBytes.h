#pragma once
#include <cstdint>
#include <span>

namespace Crypto {
/// Fills `out` from the process-wide cryptographically strong generator; throws CipherError
/// when the generator cannot be seeded.
void RandomBytes(std::span<std::uint8_t> out);
}  // namespace Crypto
