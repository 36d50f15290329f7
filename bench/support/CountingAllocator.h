#pragma once
// Replaces the benchmark program's global allocation functions with counting ones (linking this
// library is enough), so a benchmark can report heap allocations per frame.

namespace benchmark {
class State;
}

namespace bench {

/// Allocations made through operator new by this program so far.
long Allocations();

/// Prints where the next N allocations come from (a backtrace each, on stderr), N taken from
/// BENCH_TRACE_ALLOCS; nothing when it is unset.
void TraceAllocationsFromEnvironment();

/// Stops the printing started by TraceAllocationsFromEnvironment.
void StopTracingAllocations();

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
