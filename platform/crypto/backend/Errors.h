#pragma once
#ifndef BALLCHAIN_ENGINE_INTERNALS
#error \
    "platform/crypto/backend/Errors.h is internal to the engine: only platform/ code, its tests and benchmarks may include it; game code uses the public headers of platform/crypto/"
#endif
// Shared by the OpenSSL backend files only; never included outside platform/crypto/.
#include <string>

namespace Crypto {
/// Throws CipherError naming `what` and the library's reason when `status` is not 1.
void Check(int status, const char* what);
}  // namespace Crypto
