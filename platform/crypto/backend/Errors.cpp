#include "platform/crypto/backend/Errors.h"

#include <openssl/err.h>

#include "platform/crypto/CipherError.h"

namespace Crypto {
void Check(int status, const char* what) {
    if (status == 1) return;
    unsigned long code = ERR_get_error();
    ERR_clear_error();  // later calls must not report this failure again
    char reason[256] = "unknown failure";
    if (code != 0) ERR_error_string_n(code, reason, sizeof reason);
    throw CipherError(std::string(what) + " failed: " + reason);
}
}  // namespace Crypto
