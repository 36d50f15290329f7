#pragma once
#include <cstddef>

#include "platform/crypto/Bytes.h"

namespace Crypto {
/// PBKDF2 (RFC 2898) with HMAC-SHA1: `length` key bytes from `password` and `salt`.
Bytes Pbkdf2HmacSha1(ByteView password, ByteView salt, int iterations, std::size_t length);
}  // namespace Crypto
