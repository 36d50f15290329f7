#pragma once
#include <memory>

#include "platform/crypto/Bytes.h"
#include "platform/crypto/Sha256.h"

namespace Crypto {
/// SHA-256 computed beside the caller's own work: Begin() hands a chunk to a helper thread,
/// the caller goes on (encrypting, writing), and Wait() returns once the chunk is hashed.
/// Small chunks are hashed at once on the calling thread, where a hand-over would cost more
/// than the hash; the helper thread starts with the first large chunk.
class ParallelSha256 {
public:
    ParallelSha256();
    ~ParallelSha256();
    ParallelSha256(const ParallelSha256&) = delete;
    ParallelSha256& operator=(const ParallelSha256&) = delete;

    /// Starts hashing `chunk`, which must stay unchanged until Wait() returns. One chunk at a time.
    void Begin(ByteView chunk);
    /// Returns once the chunk given to Begin() is hashed (at once if there is none).
    void Wait();
    /// The digest of all chunks, in the order given; waits for the last one.
    Sha256Digest Final();

private:
    struct Worker;
    Sha256 hash_;
    std::unique_ptr<Worker> worker_;
    bool busy_ = false;
};
}  // namespace Crypto
