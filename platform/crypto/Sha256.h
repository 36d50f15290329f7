#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "platform/crypto/Bytes.h"

namespace Crypto {
using Sha256Digest = std::array<std::uint8_t, 32>;

/// Incremental SHA-256.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    /// Feeds more bytes.
    void Update(ByteView bytes);
    /// The digest of every byte fed so far; the object takes no more bytes afterwards.
    Sha256Digest Final();

    /// The digest of `bytes` in one call.
    static Sha256Digest Of(ByteView bytes);

private:
    struct Context;
    std::unique_ptr<Context> context_;
};
}  // namespace Crypto
