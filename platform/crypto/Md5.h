#pragma once
#include <array>
#include <cstdint>

#include "platform/crypto/Bytes.h"

namespace Crypto {
using Md5Digest = std::array<std::uint8_t, 16>;

/// The MD5 digest of `bytes`. MD5 is broken for signatures; use it only where a format asks for it.
Md5Digest Md5(ByteView bytes);
}  // namespace Crypto
