/*
 * Runs one operation at a time on a loaded level asset and checks three effects: the value held,
 * the single announcement made and the value the next run loads. Each `Step` supplies a start
 * value, the operation and the expected result, and the start value reaches the asset through its
 * asset file.
 */
#include "persistence/LevelProgression.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "SaveableFixture.h"

using MorvGames::SaveSystem::LevelProgression;

namespace {
struct Step {
    const char* name;
    std::int32_t start;
    std::function<void(LevelProgression&)> run;
    std::int32_t expected;
};
}  // namespace

class LevelProgressionSteps : public SaveableFixture, public testing::WithParamInterface<Step> {};

TEST_P(LevelProgressionSteps, StoreAnnounceAndSurviveTheNextRun) {
    const Step& step = GetParam();
    WriteAssetFile("Level", "\"currentLevel\": " + std::to_string(step.start), "LevelProgression");
    LevelProgression& level = Asset<LevelProgression>("Level");
    std::vector<std::int32_t> told;
    std::function<void(std::int32_t)> record = [&](std::int32_t v) { told.push_back(v); };
    // Added after the asset was loaded, so `told` holds only what the operation itself announces.
    level.OnCurrentLevelChanged.Add(CallbackList<std::int32_t>::Handler::Bind(record));

    step.run(level);
    EXPECT_EQ(level.CurrentLevel(), step.expected);
    // Exactly one announcement is required, even where the value does not change, as with 7
    // staying 7 or INT_MAX staying INT_MAX.
    EXPECT_EQ(told, std::vector<std::int32_t>{step.expected});
    // The handler refers to the local `record`, so it is taken off before the next run, by binding
    // the same object again.
    level.OnCurrentLevelChanged.Remove(CallbackList<std::int32_t>::Handler::Bind(record));

    NextRun();
    EXPECT_EQ(Asset<LevelProgression>("Level").CurrentLevel(), step.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelProgressionSteps,
    testing::Values(Step{"SetHasNoBounds", 4, [](LevelProgression& l) { l.SetCurrentLevel(-3); }, -3},
                    Step{"IncreaseLevel", 4, [](LevelProgression& l) { l.IncreaseLevel(); }, 5},
                    Step{"IncreaseStopsAtTheTypeLimit", INT_MAX, [](LevelProgression& l) { l.IncreaseLevel(); },
                         INT_MAX},
                    Step{"EditKeepsAPositiveLevel", 7, [](LevelProgression& l) { l.OnValidate(); }, 7},
                    Step{"EditRaisesZeroToOne", 0, [](LevelProgression& l) { l.OnValidate(); }, 1},
                    Step{"EditRaisesNegativeToOne", -2, [](LevelProgression& l) { l.OnValidate(); }, 1}),
    [](const testing::TestParamInfo<Step>& param) { return std::string(param.param.name); });

// Shares the fixture but has no parameter, so `GetParam` must not be called here.
TEST_F(LevelProgressionSteps, FirstRunStartsAtTheEditorValueWithoutAFile) {
    WriteAssetFile("Level", "", "LevelProgression");
    EXPECT_EQ(Asset<LevelProgression>("Level").CurrentLevel(), 1);
    // Loading alone writes nothing; a data file appears only once a value is saved.
    EXPECT_TRUE(DataFiles().empty());
}
