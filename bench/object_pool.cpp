// Pooling against making and destroying, for the same template, in one run: a batch of N items
// pulled from a warm ObjectPoolMorv and pushed back, against N copies instantiated and destroyed.
// Two templates: a drawn item (PoolObject + MeshRenderer) and a physical one (also a box collider
// and a rigid body, which join and leave the physics world on every activation).
// Each batch ends with one engine frame (the frame is where destruction takes effect and where
// the engine compacts its lists of components); BM_FrameOnly is that frame alone, to subtract.
// Report: ns_per_object, and allocs_per_object (heap allocations per pull + push, or per
// instantiate + destroy, frame included).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/loop/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scenes/SceneObjects.h"
#include "support/CountingAllocator.h"
#include "util/ObjectPoolMorv.h"
#include "util/PoolObject.h"

namespace {
using SO::ObjectPoolButBetter::ObjectPoolMorv;
using SO::ObjectPoolButBetter::PoolObject;

constexpr int kBatch = 32;
constexpr double kFrame = 1.0 / 60.0;

// The template, made as a live object and then deactivated, so copies start inactive only
// where the pool deactivates them.
GameObject& MakeTemplate(bool physical) {
    Engine::Reset();
    GameObject& t = GameObject::Create(physical ? "Crate" : "Token");
    t.AddComponent<PoolObject>();
    t.AddComponent<MeshRenderer>().setMesh("box");
    if (physical) {
        t.AddComponent<BoxCollider>();
        t.AddComponent<Rigidbody>();
    }
    return t;
}

void Report(benchmark::State& state, long allocations) {
    const double objects = static_cast<double>(state.iterations()) * kBatch;
    state.counters["ns_per_object"] =
        benchmark::Counter(objects, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_object"] = static_cast<double>(allocations) / objects;
}

void BM_PoolPullPush(benchmark::State& state) {
    GameObject& original = MakeTemplate(state.range(0) != 0);
    ObjectPoolMorv<PoolObject> pool(original, kBatch);
    std::vector<PoolObject*> out;
    out.reserve(kBatch);
    // One round first, so every item has been pulled and pushed once (the pool is warm).
    for (int i = 0; i < kBatch; ++i) out.push_back(&pool.Pull());
    for (PoolObject* item : out) pool.Push(*item);
    out.clear();
    const long before = bench::Allocations();
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) out.push_back(&pool.Pull(glm::vec3(float(i), 0, 0)));
        for (PoolObject* item : out) item->ReturnToPool();
        out.clear();
        Engine::Step(kFrame);
    }
    Report(state, bench::Allocations() - before);
    Engine::Reset();
}

void BM_InstantiateDestroy(benchmark::State& state) {
    GameObject& original = MakeTemplate(state.range(0) != 0);
    std::vector<GameObject*> out;
    out.reserve(kBatch);
    const long before = bench::Allocations();
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            out.push_back(&Instantiate(original, glm::vec3(float(i), 0, 0), glm::quat(1, 0, 0, 0)));
        for (GameObject* item : out) Destroy(*item);
        out.clear();
        Engine::Step(kFrame);
    }
    Report(state, bench::Allocations() - before);
    Engine::Reset();
}

void BM_FrameOnly(benchmark::State& state) {
    MakeTemplate(state.range(0) != 0);
    Engine::Step(kFrame);
    const long before = bench::Allocations();
    for (auto _ : state) Engine::Step(kFrame);
    Report(state, bench::Allocations() - before);
    Engine::Reset();
}
}  // namespace

BENCHMARK(BM_FrameOnly)->ArgName("physical")->Arg(0)->Arg(1);
BENCHMARK(BM_PoolPullPush)->ArgName("physical")->Arg(0)->Arg(1);
BENCHMARK(BM_InstantiateDestroy)->ArgName("physical")->Arg(0)->Arg(1);
BENCHMARK_MAIN();
