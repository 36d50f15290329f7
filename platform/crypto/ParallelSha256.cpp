#include "platform/crypto/ParallelSha256.h"

#include <exception>
#include <semaphore>
#include <thread>
#include <utility>

namespace Crypto {
namespace {
// Below this a chunk is hashed in well under the cost of waking another thread.
constexpr std::size_t kParallelThreshold = 16 * 1024;
// A browser build without threads hashes every chunk on the calling thread.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kHaveThreads = false;
#else
constexpr bool kHaveThreads = true;
#endif
}  // namespace

struct ParallelSha256::Worker {
    explicit Worker(Sha256& hash) : hash(hash), thread([this] { Run(); }) {}

    ~Worker() {
        stop = true;
        start.release();
        thread.join();
    }

    void Run() {
        for (;;) {
            start.acquire();
            if (stop) return;
            try {
                hash.Update(chunk);
            } catch (...) {
                failure = std::current_exception();
            }
            done.release();
        }
    }

    Sha256& hash;
    ByteView chunk;
    bool stop = false;
    std::exception_ptr failure;
    // The semaphores order every access to chunk, stop and failure between the two threads.
    std::binary_semaphore start{0};
    std::binary_semaphore done{0};
    std::thread thread;  // last: starts once the members above exist
};

ParallelSha256::ParallelSha256() = default;

ParallelSha256::~ParallelSha256() {
    // A caller that fails mid-way may not have waited; the helper must not outlive the chunk.
    if (busy_) worker_->done.acquire();
}

void ParallelSha256::Begin(ByteView chunk) {
    Wait();
    if (chunk.size() < kParallelThreshold || !kHaveThreads) {
        hash_.Update(chunk);
        return;
    }
    if (!worker_) worker_ = std::make_unique<Worker>(hash_);
    worker_->chunk = chunk;
    busy_ = true;
    worker_->start.release();
}

void ParallelSha256::Wait() {
    if (!busy_) return;
    worker_->done.acquire();
    busy_ = false;
    if (worker_->failure) std::rethrow_exception(std::exchange(worker_->failure, nullptr));
}

Sha256Digest ParallelSha256::Final() {
    Wait();
    return hash_.Final();
}
}  // namespace Crypto
