#pragma once
#ifndef BALLCHAIN_ENGINE_INTERNALS
#error \
    "platform/crypto/mbedtls/Check.h is internal to the engine: only platform/ code, its tests and benchmarks may include it; game code uses the public headers of platform/crypto/"
#endif
// Shared by the mbed TLS backend files only; never included outside platform/crypto/.
#include <cstdio>
#include <string>

#include "platform/crypto/CipherError.h"

namespace Crypto {
/// Throws CipherError naming `what` and the library's error code when `status` is not 0.
inline void CheckMbed(int status, const char* what) {
    if (status == 0) return;
    char code[24];
    std::snprintf(code, sizeof code, "-0x%04X", static_cast<unsigned>(-status));
    throw CipherError(std::string(what) + " failed: mbed TLS error " + code);
}
}  // namespace Crypto
