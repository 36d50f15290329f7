// Two figures of the track pieces and end zones, each against a baseline in the same run.
//
// BM_RootsStep/R: one game frame (one physics step) of the rig level with R roots beside the
// track whose reach covers the whole level, so every root casts its 4 x 3 rays in every step
// (rays_per_step), against the same level without roots (R = 0).
// BM_PegBoardFrame/B: one game frame of a peg board with B loose balls dropped on it from above
// at full speed, against the same board with no ball (B = 0); `tunnelled` counts ball moves in
// one step that crossed a stick's axis without the ball being pushed off it (a ball through a
// peg), over the whole run; balls_on_board is the mean count of live balls per frame (the
// board spends them; a new 200 drop every 3 s).
#include <benchmark/benchmark.h>

#include <string>

#include "chain/Balls.h"
#include "endzone/PlinkoStick.h"
#include "platform/Random.h"
#include "platform/input/internal/InputFeed.h"
#include "platform/loop/Engine.h"
#include "platform/objects/Transform.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scenes/AssetDatabase.h"
#include "platform/scenes/Reflection.h"
#include "platform/scenes/SceneObjects.h"
#include "support/AssetFolder.h"

namespace {
// The rig level without its end zone, with `extra` objects, in a private asset folder.
bool LoadRig(benchmark::State& state, const std::string& tag, const Json& extra) {
    Json scene = bench::RigLevel();
    bench::EraseObjects(
        scene, [](const Json& o) { return o.value("name", "") == "ScoreZone" || o.value("name", "") == "KillHeight"; });
    for (const Json& o : extra) scene["objects"].push_back(o);
    return bench::StartScene(state, bench::MakeAssetFolder("ballchain-bench-track-" + tag, {{"Rig.json", scene}}), 0);
}

Json Roots(int count) {
    if (count == 0) return Json::array();
    // Beside the straight start of the track, reaching the whole level, 3 ray sets each.
    return Json::parse(R"([
      {"name": "RootPath", "components": [{"type": "SplinePath", "points": [[2.7, 0, 0], [2.7, 0, 10], [2.7, 0, 20]]}]},
      {"instance": "Root", "name": "RootTemplate", "active": false,
       "components": [{"type": "SplinePositioner", "spline": "RootPath"}],
       "children": [{"name": "Detector", "components": [{"type": "RootEdgeController",
                     "playerPathFollower": "Chain", "_detectDistance": 100000}]}]},
      {"name": "Roots", "position": [2.7, 0, 0],
       "components": [{"type": "EdgeController", "_rootSize": )" +
                       std::to_string(count) + R"(, "_rootOffset": [0, 3, 0], "_testSphere": "RootTemplate"}]}])");
}

void BM_RootsStep(benchmark::State& state) {
    const int roots = static_cast<int>(state.range(0));
    if (!LoadRig(state, "roots-" + std::to_string(roots), Roots(roots))) return;
    InputFeed::PointerDown(0, 270, 480);
    for (int i = 0; i < 60; ++i) Engine::Step(0.02);
    for (auto _ : state) Engine::Step(0.02);
    state.counters["rays_per_step"] = roots * 4 * 3;
    Engine::Reset();
}

struct Peg {
    glm::vec3 at;
    glm::vec3 axis;
};

void BM_PegBoardFrame(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    const Json board = Json::parse(R"([{"instance": "PegBoard", "name": "Board", "position": [60, -40, 60],
                                       "rotation": [0, 90, 0]}])");
    if (!LoadRig(state, "pegs-" + std::to_string(balls), board)) return;
    Engine::Step(0.02);
    std::vector<Peg> pegs;
    for (PlinkoStick* stick : FindObjectsOfType<PlinkoStick>())
        pegs.push_back({stick->transform().position(), stick->transform().up()});
    GameObject& ballTemplate = AssetDatabase::Template("Ball");
    std::vector<Ref<GameObject>> loose;
    std::vector<glm::vec3> last;
    long tunnelled = 0, dropped = 0;
    auto drop = [&] {
        dropped += balls;
        loose.clear();
        last.clear();
        for (int i = 0; i < balls; ++i) {
            // Spread over the board's top, 6 above its apex, moving at the chain's top speed.
            const glm::vec3 at{60 + Random::Range(-1.8f, 1.8f), -40 + 14 + Random::Range(0.0f, 4.0f),
                               60 + Random::Range(-6.0f, 6.0f)};
            GameObject& ball = Instantiate(ballTemplate, at, glm::quat(1, 0, 0, 0));
            DestroyImmediate(*ball.GetComponent<ConfigurableJoint>());
            ball.GetComponent<Rigidbody>()->setVelocity({0, -12, Random::Range(-4.0f, 4.0f)});
            loose.emplace_back(ball);
            last.push_back(at);
        }
    };
    drop();
    long frames = 0;
    double liveBallFrames = 0;
    for (auto _ : state) {
        Engine::Step(0.02);
        if (++frames % 150 == 0) {
            state.PauseTiming();
            for (auto& ball : loose)
                if (GameObject* b = ball.get()) DestroyImmediate(*b);
            drop();
            state.ResumeTiming();
            continue;
        }
        state.PauseTiming();
        for (std::size_t i = 0; i < loose.size(); ++i) {
            GameObject* b = loose[i].get();
            if (!b) continue;
            liveBallFrames += 1;
            const glm::vec3 now = b->transform().position();
            // In the board's plane (the peg axes run along x): did the centre jump across a peg?
            for (const Peg& peg : pegs) {
                const glm::vec2 from{last[i].y - peg.at.y, last[i].z - peg.at.z};
                const glm::vec2 to{now.y - peg.at.y, now.z - peg.at.z};
                const glm::vec2 d = to - from;
                const float len2 = glm::dot(d, d);
                if (len2 <= 0.0f) continue;
                const float t = glm::clamp(-glm::dot(from, d) / len2, 0.0f, 1.0f);
                if (glm::length(from + t * d) < 0.17f) ++tunnelled;  // the centre passed inside the peg
            }
            last[i] = now;
        }
        state.ResumeTiming();
    }
    state.counters["tunnelled"] = static_cast<double>(tunnelled);
    state.counters["balls_dropped"] = static_cast<double>(dropped);
    state.counters["balls_on_board"] = liveBallFrames / static_cast<double>(frames);
    Engine::Reset();
}
}  // namespace

BENCHMARK(BM_RootsStep)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PegBoardFrame)
    ->Arg(0)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
