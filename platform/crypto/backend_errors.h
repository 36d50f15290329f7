#pragma once
// Shared by the OpenSSL backend files only; never included outside platform/crypto/.
#include <string>

namespace Crypto {
/// Throws CipherError naming `what` and the library's reason when `status` is not 1.
void Check(int status, const char* what);
}  // namespace Crypto
