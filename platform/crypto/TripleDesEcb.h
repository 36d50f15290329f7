#pragma once
#include <array>
#include <cstdint>

#include "platform/crypto/Bytes.h"

namespace Crypto {
/// A two-key Triple DES key: K1 then K2; the third key is K1 again.
using TripleDesKey = std::array<std::uint8_t, 16>;

/// Triple DES in ECB mode with PKCS #7 padding over the whole input; 8 × (n / 8 + 1) bytes out.
Bytes TripleDesEcbEncrypt(const TripleDesKey& key, ByteView plain);
/// The inverse; throws CipherError on a partial block or bad padding.
Bytes TripleDesEcbDecrypt(const TripleDesKey& key, ByteView cipher);
}  // namespace Crypto
