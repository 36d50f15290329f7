// Kept in a file of its own, so that no caller sees the replacement functions inline.
#include "CountingAllocator.h"

#include <benchmark/benchmark.h>
#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
std::atomic<long> g_newAllocations{0};
std::atomic<int> g_traceLeft{0};

// Only the main thread's allocations count (a benchmark's frames run there; a software GL
// driver's worker threads are not the game's). Constant-initialised, so reading it inside
// malloc needs nothing set up.
thread_local bool t_counted = false;
thread_local bool t_inside = false;  // in the counter's own work (a backtrace may allocate)
const bool g_mainThreadCounted = [] { return t_counted = true; }();

// The backtraces of the allocations of one frame (BENCH_TRACE_STEADY).
struct FrameTraces {
    static constexpr int kTraces = 64, kDepth = 24;
    bool on = false;
    int count = 0;
    std::size_t sizes[kTraces];
    int depths[kTraces];
    void* frames[kTraces][kDepth];
};
FrameTraces g_frame;

void NoteFrameAllocation(std::size_t size) {
    if (!g_frame.on || g_frame.count >= FrameTraces::kTraces) return;
    const int i = g_frame.count++;
    g_frame.sizes[i] = size;
    g_frame.depths[i] = backtrace(g_frame.frames[i], FrameTraces::kDepth);
}

// Counts one allocation of `size` bytes (and traces it when asked).
void Count(std::size_t size) {
    if (!t_counted || t_inside) return;
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    t_inside = true;
    if (g_traceLeft > 0 && g_traceLeft-- > 0) {
        void* frames[24];
        const int n = backtrace(frames, 24);
        std::fprintf(stderr, "-- allocation of %zu bytes\n", size);
        backtrace_symbols_fd(frames, n, 2);
    }
    NoteFrameAllocation(size);
    t_inside = false;
}
}  // namespace

// The C library's allocator under every allocation, operator new's and the libraries' (Bullet
// allocates with malloc): each is counted and passed on to glibc's own functions.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size) {
    Count(size);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    Count(count * size);
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    Count(size);
    return __libc_realloc(p, size);
}
void free(void* p) { __libc_free(p); }
}

void* operator new(std::size_t size) {
    if (t_counted) g_newAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// GCC pairs the inlined replacement delete with the built-in new and warns; both sides are ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
namespace bench {

long Allocations() { return g_allocations.load(); }
long NewAllocations() { return g_newAllocations.load(); }

void TraceAllocationsFromEnvironment() {
    if (const char* trace = std::getenv("BENCH_TRACE_ALLOCS")) g_traceLeft = std::atoi(trace);
}

void StopTracingAllocations() { g_traceLeft = 0; }

void KeepFrameTraces() {
    for (int i = 0; i < g_frame.count; ++i) {
        std::fprintf(stderr, "-- allocation of %zu bytes\n", g_frame.sizes[i]);
        backtrace_symbols_fd(g_frame.frames[i], g_frame.depths[i], 2);
    }
    DropFrameTraces();
}

void DropFrameTraces() {
    if (!g_frame.on && std::getenv("BENCH_TRACE_STEADY")) {
        void* warm[1];
        backtrace(warm, 1);  // its first call loads the unwinder, which allocates
        g_frame.on = true;
    }
    g_frame.count = 0;
}

AllocationCount::AllocationCount() : _start(Allocations()) { TraceAllocationsFromEnvironment(); }

void AllocationCount::Report(benchmark::State& state) const {
    StopTracingAllocations();
    const double iterations = static_cast<double>(state.iterations() ? state.iterations() : 1);
    state.counters["allocs"] = static_cast<double>(Allocations() - _start) / iterations;
}

}  // namespace bench
