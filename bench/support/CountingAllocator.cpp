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
std::atomic<int> g_traceLeft{0};
}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_traceLeft > 0 && g_traceLeft-- > 0) {
        void* frames[24];
        const int n = backtrace(frames, 24);
        std::fprintf(stderr, "-- allocation of %zu bytes\n", size);
        backtrace_symbols_fd(frames, n, 2);
    }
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

void TraceAllocationsFromEnvironment() {
    if (const char* trace = std::getenv("BENCH_TRACE_ALLOCS")) g_traceLeft = std::atoi(trace);
}

void StopTracingAllocations() { g_traceLeft = 0; }

AllocationCount::AllocationCount() : _start(Allocations()) { TraceAllocationsFromEnvironment(); }

void AllocationCount::Report(benchmark::State& state) const {
    StopTracingAllocations();
    const double iterations = static_cast<double>(state.iterations() ? state.iterations() : 1);
    state.counters["allocs"] = static_cast<double>(Allocations() - _start) / iterations;
}

}  // namespace bench
