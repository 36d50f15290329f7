// One frame of the tween step with N live tweens, against the same property writes done by a
// plain loop in the same run (each element eases its own value and writes it to its target).
// Report: ns per live tween for both, so the figure to read is the ratio (pool bookkeeping,
// liveness checks and kind dispatch over the bare writes), and allocations per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/loop/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "support/CountingAllocator.h"

namespace {
// N objects, each with an image: a third move in x, a third scale, a third fade.
struct Targets {
    std::vector<Transform*> transforms;
    std::vector<Image*> images;
    explicit Targets(int n) {
        Engine::Reset();
        for (int i = 0; i < n; ++i) {
            GameObject& o = GameObject::Create("Target");
            transforms.push_back(&o.transform());
            images.push_back(&o.AddComponent<Image>());
        }
    }
    ~Targets() { Engine::Reset(); }
};

void ReportPerTween(benchmark::State& state, int n, long allocations) {
    state.counters["ns_per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations() ? state.iterations() : 1);
}

void BM_TweenAdvance(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Targets targets(n);
    for (int i = 0; i < n; ++i) {
        const float end = static_cast<float>(i);
        // Long enough never to finish while measured: every frame writes every target.
        switch (i % 3) {
            case 0:
                Tween::MoveX(*targets.transforms[i], end, 1e9f).SetEase(Ease::OutBack);
                break;
            case 1:
                Tween::Scale(*targets.transforms[i], 2.0f, 1e9f).SetEase(Ease::OutExpo);
                break;
            default:
                Tween::Fade(*targets.images[i], 0.0f, 1e9f);
                break;
        }
    }
    Tween::Advance(0.016f);  // the first frame reads the start values
    const long before = bench::Allocations();
    for (auto _ : state) {
        Tween::Advance(0.016f);
        benchmark::ClobberMemory();
    }
    ReportPerTween(state, n, bench::Allocations() - before);
    Tween::KillAll();
}

// The same eased writes without the tween layer: what a hand-written loop over the targets costs.
void BM_DirectEasedWrites(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Targets targets(n);
    std::vector<float> start(static_cast<std::size_t>(n), 0.0f);
    double elapsed = 0.0;
    const long before = bench::Allocations();
    for (auto _ : state) {
        elapsed += 0.016;
        const float u = static_cast<float>(elapsed / 1e9);
        for (int i = 0; i < n; ++i) {
            switch (i % 3) {
                case 0: {
                    Transform& t = *targets.transforms[i];
                    glm::vec3 p = t.position();
                    p.x = start[i] + (static_cast<float>(i) - start[i]) * Evaluate(Ease::OutBack, u);
                    t.setPosition(p);
                    break;
                }
                case 1:
                    targets.transforms[i]->setLocalScale(glm::vec3(1.0f + Evaluate(Ease::OutExpo, u)));
                    break;
                default:
                    targets.images[i]->setAlpha(1.0f - Evaluate(Ease::OutQuad, u));
                    break;
            }
        }
        benchmark::ClobberMemory();
    }
    ReportPerTween(state, n, bench::Allocations() - before);
}
}  // namespace

BENCHMARK(BM_TweenAdvance)->Arg(1000)->Arg(10000);
BENCHMARK(BM_DirectEasedWrites)->Arg(1000)->Arg(10000);
BENCHMARK_MAIN();
