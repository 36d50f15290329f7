#pragma once
// What a window benchmark's timed frames cost: each frame is the game step, then, when drawn,
// the render step and the present, with the heap allocations of the two told apart. Needs the
// counting allocator (support/CountingAllocator.h) linked into the benchmark.

#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/loop/Engine.h"
#include "support/CountingAllocator.h"
#include "support/DesktopRig.h"

namespace bench {

struct FrameTally {
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    long gameAllocations = 0;
    long renderAllocations = 0;     // the GL driver's included
    long renderNewAllocations = 0;  // operator new's only: the renderer's own
    double submitSeconds = 0.0;     // the render step's own calls, before waiting for the GPU

    /// One frame; the render step is called here, at its place after the frame's work, so its
    /// allocations can be told apart from the game's.
    void Frame(DesktopRig& rig, bool draw) {
        const long start = Allocations();
        Engine::Step(kFrameSeconds);
        const long stepped = Allocations(), steppedNew = NewAllocations();
        if (draw) {
            const auto t0 = std::chrono::steady_clock::now();
            rig.renderer().Render();
            submitSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            rig.Present();
        }
        gameAllocations += stepped - start;
        renderAllocations += Allocations() - stepped;
        renderNewAllocations += NewAllocations() - steppedNew;
    }

    /// Stores `game_allocs`, `render_allocs` (with the GL driver's mallocs) and
    /// `render_new_allocs` (the renderer's own, through operator new) per frame of `state`.
    void ReportAllocations(benchmark::State& state) const {
        const double frames = double(state.iterations());
        state.counters["game_allocs"] = benchmark::Counter(double(gameAllocations) / frames);
        state.counters["render_allocs"] = benchmark::Counter(double(renderAllocations) / frames);
        state.counters["render_new_allocs"] = benchmark::Counter(double(renderNewAllocations) / frames);
    }
};

}  // namespace bench
