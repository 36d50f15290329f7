// One raise of an event with N handlers, against a plain loop over function pointers and over
// std::function in the same run. Each handler does the same small work: add its argument to a
// counter. Report: time per handler (ns) = time per iteration / N. Run with
// --benchmark_enable_random_interleaving=true so the raise and the loops share the machine's
// moods. BM_CallbackListAddRemove/N: N handlers added, then removed in the order they came, as a
// scene's teardown does; time per handler should not grow with N.
#include <benchmark/benchmark.h>

#include <functional>
#include <utility>
#include <vector>

#include "flow/CallbackList.h"

namespace {
struct Counter {
    float total = 0;
    void Hit(float v) { total += v; }
};

constexpr int kMaxHandlers = 200;
Counter g_counters[kMaxHandlers];

// One free function per counter, so the baseline's handlers touch separate memory just as the
// list's handlers do (one shared counter would make the loop wait on its own stores).
template <int I>
void FreeHit(float v) {
    g_counters[I].total += v;
}
template <int... I>
std::vector<void (*)(float)> MakeFreeHits(std::integer_sequence<int, I...>) {
    return {&FreeHit<I>...};
}

// Adds the time per handler call, in ns, to the report.
void ReportPerHandler(benchmark::State& state, int handlers) {
    state.counters["ns_per_handler"] = benchmark::Counter(static_cast<double>(state.iterations()) * handlers,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CallbackListRaise(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    CallbackList<float> list;
    for (int i = 0; i < n; ++i) list.Add<&Counter::Hit>(&g_counters[static_cast<std::size_t>(i)]);
    for (auto _ : state) {
        list.Raise(1.0f);
        benchmark::ClobberMemory();
    }
    ReportPerHandler(state, n);
}

float g_shared = 0;
void SharedHit(float v) { g_shared += v; }

// The plainest loop: one function through a pointer, all calls adding to one counter.
void BM_FunctionPointerLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<void (*)(float)> handlers(static_cast<std::size_t>(n), &SharedHit);
    benchmark::DoNotOptimize(handlers.data());
    for (auto _ : state) {
        for (auto* f : handlers) f(1.0f);
        benchmark::ClobberMemory();
    }
    ReportPerHandler(state, n);
}

// One function per handler, each with its own counter, as separate listeners would be.
void BM_DistinctFunctionPointerLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<void (*)(float)> handlers = MakeFreeHits(std::make_integer_sequence<int, kMaxHandlers>());
    handlers.resize(static_cast<std::size_t>(n));
    benchmark::DoNotOptimize(handlers.data());
    for (auto _ : state) {
        for (auto* f : handlers) f(1.0f);
        benchmark::ClobberMemory();
    }
    ReportPerHandler(state, n);
}

// One function per handler, each with its own counter, called through std::function: the fair
// baseline for the raise, whose handlers are distinct objects too.
void BM_DistinctStdFunctionLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<void (*)(float)> functions = MakeFreeHits(std::make_integer_sequence<int, kMaxHandlers>());
    std::vector<std::function<void(float)>> handlers(functions.begin(), functions.begin() + n);
    benchmark::DoNotOptimize(handlers.data());
    for (auto _ : state) {
        for (auto& f : handlers) f(1.0f);
        benchmark::ClobberMemory();
    }
    ReportPerHandler(state, n);
}

void BM_CallbackListAddRemove(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<Counter> counters(static_cast<std::size_t>(n));
    CallbackList<float> list;
    for (auto _ : state) {
        for (Counter& c : counters) list.Add<&Counter::Hit>(&c);
        for (Counter& c : counters) list.Remove<&Counter::Hit>(&c);
    }
    if (!list.Empty()) state.SkipWithError("handlers left after removing all");
    ReportPerHandler(state, n);
}

void BM_StdFunctionLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::function<void(float)>> handlers;
    for (int i = 0; i < n; ++i) {
        Counter* c = &g_counters[static_cast<std::size_t>(i)];
        handlers.emplace_back([c](float v) { c->Hit(v); });
    }
    for (auto _ : state) {
        for (auto& f : handlers) f(1.0f);
        benchmark::ClobberMemory();
    }
    ReportPerHandler(state, n);
}
}  // namespace

BENCHMARK(BM_CallbackListRaise)->Arg(1)->Arg(10)->Arg(200);
BENCHMARK(BM_FunctionPointerLoop)->Arg(1)->Arg(10)->Arg(200);
BENCHMARK(BM_DistinctFunctionPointerLoop)->Arg(1)->Arg(10)->Arg(200);
BENCHMARK(BM_StdFunctionLoop)->Arg(1)->Arg(10)->Arg(200);
BENCHMARK(BM_DistinctStdFunctionLoop)->Arg(1)->Arg(10)->Arg(200);
BENCHMARK(BM_CallbackListAddRemove)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK_MAIN();
