#pragma once
// Replaces the benchmark program's allocation functions (malloc and its kin, and operator new)
// with counting ones (linking this library is enough), so a benchmark can report the heap
// allocations per frame of its main thread: the game's and its libraries' (Bullet's) alike.

namespace benchmark {
class State;
}

namespace bench {

/// Heap allocations made by the main thread so far.
long Allocations();
/// Of those, the ones made through operator new: C++ code's (the engine's, the game's), where
/// a C library such as the GL driver allocates with malloc.
long NewAllocations();

/// Prints where the next N allocations come from (a backtrace each, on stderr), N taken from
/// BENCH_TRACE_ALLOCS; nothing when it is unset.
void TraceAllocationsFromEnvironment();

/// Stops the printing started by TraceAllocationsFromEnvironment.
void StopTracingAllocations();

/// With BENCH_TRACE_STEADY set, keeps the backtraces of the allocations made since the last
/// call to KeepFrameTraces or DropFrameTraces (up to 64 a frame, in fixed storage), so that a
/// benchmark can print those of the frames it counts as steady and drop the others.
void KeepFrameTraces();  // prints them on stderr
void DropFrameTraces();

/// Counts the allocations between its construction and Report, which stores them per iteration
/// in the counter `allocs`; tracing, when BENCH_TRACE_ALLOCS asks for it, covers the same span.
class AllocationCount {
public:
    AllocationCount();
    void Report(benchmark::State& state) const;

private:
    long _start;
};

}  // namespace bench
