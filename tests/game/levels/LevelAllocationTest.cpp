// A steady frame of real play allocates nothing: every shipped level played by the careful
// autoplayer, and from 10 to 20 s of game time each frame in which nothing came or went counted
// for its heap allocations. A frame with a death, a ball added, a piece knocked free, an object
// made or destroyed, or a press or release may allocate; bench_chain_frame's BM_LevelFrame
// reports the same per level, all frames and steady ones.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "autoplay/Autoplayer.h"
#include "chain/GameController.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/app/InputDriver.h"
#include "platform/input/internal/InputFeed.h"
#include "platform/loop/Application.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/physics/Physics.h"
#include "platform/scenes/AssetDatabase.h"
#include "support/AllocationCount.h"
#include "support/TempDir.h"

namespace {
// What a frame must leave as it was to count as steady.
auto Shape(const Autoplayer& player) {
    const PhysicsStats now = Physics::Inspect();
    const GameController* chain = GameController::instance.get();
    const std::size_t balls = chain ? chain->activeBalls().size() : 0;
    return std::tuple(now.bodies, now.dynamicBodies, now.joints, now.brokenJoints, balls, player.holding(),
                      Engine::Components().size());
}

// The game's own assets and a private data folder, as the program has them; no event
// recorder (GameHarness's records every event as text, which allocates).
class LevelAllocations : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        Engine::Reset();
        Log::SetEcho(false);
        Application::SetPersistentDataPath(data_.path());
        AssetDatabase::SetRoot(BALLCHAIN_ASSET_DIR);
        Random::InitState(1);
        InputFeed::SetScreenSize(540, 960);
    }
    void TearDown() override {
        Engine::Reset();
        Log::SetEcho(true);
    }
    static bool Start(int buildIndex) {
        std::string error;
        std::vector<std::string> errors;
        return AssetDatabase::LoadBuildList(error) && AssetDatabase::LoadDataAssets(errors) &&
               Engine::Start(buildIndex);
    }

private:
    TempDir data_;
};
}  // namespace

TEST_P(LevelAllocations, ASteadyFrameOfPlayAllocatesNothing) {
    if (!CanCountAllocations()) GTEST_SKIP() << "allocations are counted in the sanitized build only";
    Autoplayer player({AutoplayPolicy{}, 1, 0});
    ASSERT_TRUE(Start(GetParam()));
    constexpr double kFrame = 0.02;
    const auto frame = [&] {
        DriveInput(player, kFrame);
        Engine::Step(kFrame);
    };
    while (Time::time() < 10.0 && Time::frameCount() < 5000) frame();
    ASSERT_GE(Time::time(), 10.0) << "the level stood still";

    long steadyFrames = 0, steadyAllocations = 0, reported = 0;
    while (Time::time() < 20.0 && Time::frameCount() < 10000) {
        const auto before = Shape(player);
        long allocated = 0;
        {
            CountAllocations count;
            const long start = CountedAllocations();
            frame();
            allocated = CountedAllocations() - start;
        }
        if (Shape(player) != before) continue;
        ++steadyFrames;
        steadyAllocations += allocated;
        if (allocated > 0 && ++reported <= 3)
            ADD_FAILURE() << "the steady frame at " << Time::time() << " s allocated " << allocated;
    }
    EXPECT_GE(steadyFrames, 50) << "too few steady frames to judge";
    EXPECT_EQ(steadyAllocations, 0);
}

// Build indices 2 to 13: the twelve shipped levels.
INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelAllocations, testing::Range(2, 14),
                         [](const testing::TestParamInfo<int>& level) {
                             return "Level" + std::to_string(level.param - 1);
                         });
