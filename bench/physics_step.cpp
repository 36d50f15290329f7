// Cost of one physics step for a chain of N jointed balls hanging from a moving kinematic holder,
// as the chain rides the track: ball-ball contacts, a floor, y/z/x drives. Medians over
// repetitions; compare the rows with each other (growth with N), not with a clock.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/Random.h"
#include "platform/loop/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {
constexpr float kDt = 0.02f;

struct Chain {
    Transform* holder = nullptr;
    std::vector<ConfigurableJoint*> joints;
};

Chain BuildChain(int balls) {
    Engine::Reset();
    Chain chain;
    GameObject& floor = GameObject::Create("Track");
    floor.transform().setPosition({0, -4, 0});
    floor.AddComponent<BoxCollider>().setSize({4000, 1, 40});
    GameObject& holder = GameObject::Create("Holder");
    holder.AddComponent<Rigidbody>().setIsKinematic(true);
    chain.holder = &holder.transform();
    // Anchors fill a blob below the holder, about one ball apart, like a captured chain.
    const int side = int(std::ceil(std::cbrt(double(balls))));
    for (int i = 0; i < balls; ++i) {
        const glm::vec3 anchor(float(i % side) - side / 2.0f, -float((i / side) % side) * 0.9f,
                               float(i / (side * side)) - side / 2.0f);
        GameObject& ball = GameObject::Create("Ball");
        ball.transform().setPosition(anchor * 1.05f);
        ball.AddComponent<SphereCollider>().setRadius(0.45f);
        Rigidbody& rb = ball.AddComponent<Rigidbody>();
        rb.setDrag(0.5f);
        ConfigurableJoint& joint = ball.AddComponent<ConfigurableJoint>();
        joint.setConnectedBody(holder.GetComponent<Rigidbody>());
        joint.setAutoConfigureConnectedAnchor(false);
        joint.setConnectedAnchor(anchor);
        joint.setXDrive({150.0f, 4.0f, 3.4028235e38f});
        joint.setYDrive({200.0f, 4.0f, 3.4028235e38f});
        joint.setZDrive({100.0f, 4.0f, 3.4028235e38f});
        chain.joints.push_back(&joint);
    }
    return chain;
}

void Ride(Chain& chain) {
    chain.holder->Translate({10.0f * kDt, 0, 0});  // 10 m/s along the track
    Physics::Simulate(kDt);
}

// The physics layer alone: transforms in, one Bullet step, poses out, contacts and breaks.
void BM_PhysicsStep(benchmark::State& state) {
    Chain chain = BuildChain(int(state.range(0)));
    for (int i = 0; i < 100; ++i) Ride(chain);  // settle
    const PhysicsStats before = Physics::Inspect();
    for (auto _ : state) Ride(chain);
    const PhysicsStats stats = Physics::Inspect();
    // Share of the physics step spent inside Bullet itself; the rest is the layer's own work.
    state.counters["bulletShare"] =
        (stats.bulletSeconds - before.bulletSeconds) / (stats.physicsSeconds - before.physicsSeconds);
    state.counters["balls"] = double(state.range(0));
    state.counters["maxSpeed"] = stats.maxSpeed;
    state.counters["contactsPerBall"] = double(stats.touchingPairs) / double(state.range(0));
    state.counters["nonFinite"] = double(stats.nonFiniteBodies);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Engine::Reset();
}

// The same step after every ball has rewritten its y and z drive, as the game does each frame.
void BM_PhysicsStepWithDriveRewrites(benchmark::State& state) {
    Chain chain = BuildChain(int(state.range(0)));
    for (int i = 0; i < 100; ++i) Ride(chain);
    float multiplier = 1.0f;
    for (auto _ : state) {
        multiplier = multiplier > 1.4f ? 0.6f : multiplier + 0.01f;
        for (ConfigurableJoint* joint : chain.joints) {
            joint->setYDrive({200.0f * multiplier, 0.0f, 3.4028235e38f});
            joint->setZDrive({100.0f * (2.0f - multiplier), 0.0f, 3.4028235e38f});
        }
        Ride(chain);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Engine::Reset();
}
}  // namespace

BENCHMARK(BM_PhysicsStep)
    ->Arg(10)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PhysicsStepWithDriveRewrites)
    ->Arg(10)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
