// Random bytes straight from the system's generator: the browser's crypto.getRandomValues in a
// web build, the kernel's getrandom elsewhere. Neither needs seeding nor can be exhausted.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/crypto/CipherError.h"
#include "platform/crypto/RandomBytes.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

// Returns 0, or -1 when the page has no Web Crypto (then nothing is written).
EM_JS(int, ballchain_random_fill, (std::uint8_t * out, std::size_t size), {
    if (typeof crypto != "object" || typeof crypto.getRandomValues != "function") return -1;
    crypto.getRandomValues(HEAPU8.subarray(out, out + size));
    return 0;
});
#else
#include <unistd.h>
#endif

namespace Crypto {
void RandomBytes(std::span<std::uint8_t> out) {
    // Both sources hand out at most 256 (getentropy) or 65536 (getRandomValues) bytes a call.
    constexpr std::size_t kChunk = 256;
    for (std::size_t at = 0; at < out.size(); at += kChunk) {
        const std::size_t size = std::min(kChunk, out.size() - at);
#if defined(__EMSCRIPTEN__)
        if (ballchain_random_fill(out.data() + at, size) != 0)
            throw CipherError("random generator failed: the browser offers no crypto.getRandomValues");
#else
        if (getentropy(out.data() + at, size) != 0)
            throw CipherError(std::string("random generator failed: ") + std::strerror(errno));
#endif
    }
}
}  // namespace Crypto
