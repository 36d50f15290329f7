/*
 * Fills a buffer from OpenSSL's RAND_bytes in one call, refusing sizes that its int length cannot
 * hold.
 */
#include <openssl/rand.h>

#include <climits>
#include <stdexcept>

#include "platform/crypto/RandomBytes.h"
#include "platform/crypto/backend/Errors.h"

namespace Crypto {
void RandomBytes(std::span<std::uint8_t> out) {
    if (out.size() > INT_MAX) throw std::length_error("too many random bytes at once");
    if (out.empty()) return;
    Check(RAND_bytes(out.data(), static_cast<int>(out.size())), "random generator");
}
}  // namespace Crypto
