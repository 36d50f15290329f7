/*
 * Checks how a bounded amount is clamped, announced and saved. The table runs one operation on an
 * asset loaded from a file with given bounds, and expects either one announcement with one save or
 * no effect outside the object. The tests after it follow the stored file through enabling, a
 * further run, two assets of one name and removal. `Told` collects announcements and `LogCapture`
 * counts the save and load messages, so both have to be in place before the step they observe.
 */
#include "persistence/Resource.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "SaveableFixture.h"
#include "platform/Log.h"

using MorvGames::SaveSystem::Resource;

namespace {
// Records what a callback list was told.
struct Told {
    std::vector<std::int32_t> values;
    // The lambda holds the address of its own `Told`, so the object has to stay where it is once
    // it listens; a copy would still record into the original.
    std::function<void(std::int32_t)> record = [this](std::int32_t v) { values.push_back(v); };
    void Listen(Resource& r) { r.OnValueChanged.Add(CallbackList<std::int32_t>::Handler::Bind(record)); }
};

std::string Bounds(std::int32_t minimum, std::int32_t maximum, std::int32_t amount) {
    return "\"minimum\": " + std::to_string(minimum) + ", \"maximum\": " + std::to_string(maximum) +
           ", \"amount\": " + std::to_string(amount);
}

struct Operation {
    const char* name;
    std::int32_t minimum, maximum, amount;
    std::function<void(Resource&)> run;
    // The amount held afterwards, whether or not the operation saved.
    std::int32_t expected;
    bool saves;  // and tells the listeners the new amount
};
}  // namespace

class ResourceOperations : public SaveableFixture, public testing::WithParamInterface<Operation> {};

TEST_P(ResourceOperations, ClampNotifyAndSaveOrDoNothing) {
    const Operation& op = GetParam();
    WriteAssetFile("Coins", Bounds(op.minimum, op.maximum, op.amount), "Resource");
    Resource& coins = Asset<Resource>("Coins");
    Told told;
    told.Listen(coins);
    // Starts after the asset is loaded, so only messages of the operation are counted.
    LogCapture log;

    op.run(coins);

    EXPECT_EQ(coins.Amount(), op.expected);
    if (op.saves) {
        // Comparing the whole vector also catches a second announcement of the same value.
        EXPECT_EQ(told.values, std::vector<std::int32_t>{op.expected});
        EXPECT_EQ(StoredValue("Coins"), op.expected);
        EXPECT_EQ(log.Count(LogLevel::Info, "Saving.."), 1);
    } else {
        EXPECT_TRUE(told.values.empty());
        // No file may exist at all here, since loading the asset writes none.
        EXPECT_FALSE(StoredValue("Coins").has_value());
        EXPECT_EQ(log.Count(LogLevel::Info, "Saving.."), 0);
    }
}

// With crossed bounds the minimum is tested first: for 10 and 5, 3 is below 10 and gives 10, while
// 12 passes that test, exceeds 5 and gives 5. `Increase` raises its step to the minimum, so 3 with
// step 1 and minimum 2 becomes 3 + 2 = 5. Both saturating cases would overflow 32 bits with plain
// arithmetic: -5 - INT_MAX is below INT_MIN.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResourceOperations,
    testing::Values(
        Operation{"SetAboveMaximum", 0, 100, 50, [](Resource& r) { r.SetAmount(150); }, 100, true},
        Operation{"SetBelowMinimum", 0, 100, 50, [](Resource& r) { r.SetAmount(-5); }, 0, true},
        Operation{"SetSameValueStillSaves", 0, 100, 50, [](Resource& r) { r.SetAmount(50); }, 50, true},
        Operation{"CrossedBoundsAboveMinimumGiveMaximum", 10, 5, 7, [](Resource& r) { r.SetAmount(12); }, 5, true},
        Operation{"CrossedBoundsBelowMinimumGiveMinimum", 10, 5, 7, [](Resource& r) { r.SetAmount(3); }, 10, true},
        Operation{"IncreaseRaisesTheStepToTheMinimum", 2, 100, 3, [](Resource& r) { r.Increase(1); }, 5, true},
        Operation{"IncreaseByNegativeStepAddsZero", 0, 100, 3, [](Resource& r) { r.Increase(-7); }, 3, true},
        Operation{"IncreaseAtMaximumDoesNothing", 0, 100, 100, [](Resource& r) { r.Increase(1); }, 100, false},
        Operation{"IncreaseAboveMaximumDoesNothing", 0, 100, 150, [](Resource& r) { r.Increase(1); }, 150, false},
        Operation{"IncreaseSaturatesAtTheTypeLimit", 0, INT_MAX, INT_MAX - 1, [](Resource& r) { r.Increase(INT_MAX); },
                  INT_MAX, true},
        Operation{"MaximumIncrease", 0, 100, 3, [](Resource& r) { r.MaximumIncrease(); }, 100, true},
        Operation{"MaximumIncreaseAtMaximumDoesNothing", 0, 100, 100, [](Resource& r) { r.MaximumIncrease(); }, 100,
                  false},
        Operation{"DecreaseClampsTheResult", 0, 100, 3, [](Resource& r) { r.Decrease(10); }, 0, true},
        Operation{"DecreaseAtMinimumDoesNothing", 0, 100, 0, [](Resource& r) { r.Decrease(1); }, 0, false},
        Operation{"DecreaseSaturatesAtTheTypeLimit", INT_MIN, 0, -5, [](Resource& r) { r.Decrease(INT_MAX); }, INT_MIN,
                  true},
        Operation{"ResetValue", 5, 100, 50, [](Resource& r) { r.ResetValue(); }, 5, true},
        Operation{"LoweringMaximumWaitsForTheNextWrite", 0, 100, 50, [](Resource& r) { r.SetMaximum(20); }, 50, false},
        Operation{"EditClampsToTheEditedBounds", 0, 100, 50,
                  [](Resource& r) {
                      // `SetMaximum` alone leaves the amount at 50; it is `OnValidate` that clamps
                      // it to 20, saves and announces.
                      r.SetMaximum(20);
                      r.OnValidate();
                  },
                  20, true}),
    [](const testing::TestParamInfo<Operation>& param) { return std::string(param.param.name); });

using ResourceSaving = SaveableFixture;

TEST_F(ResourceSaving, FirstRunKeepsTheEditorValueAndTellsNobody) {
    Resource coins;
    coins.setName("Coins");
    Told told;
    told.Listen(coins);
    coins.SetAmount(9);  // before enabling there are no paths: nothing is written
    coins.Enable();
    EXPECT_EQ(coins.Amount(), 9);
    // The one announcement comes from `SetAmount(9)`; `Enable` found no stored file, so it added
    // none and kept the 9.
    EXPECT_TRUE(told.values.size() == 1 && DataFiles().empty());
}

TEST_F(ResourceSaving, AmountSurvivesTheNextRunUnclampedAndIsAnnounced) {
    WriteAssetFile("Coins", Bounds(0, 100, 3), "Resource");
    Asset<Resource>("Coins").SetAmount(80);
    EXPECT_EQ(DataFiles(), std::vector<std::string>{StoredFile("Coins").filename().string()}) << "no temp file";
    // The record is the 4-byte amount alone, without the bounds, which encrypts to 96 bytes.
    EXPECT_EQ(std::filesystem::file_size(StoredFile("Coins")), 96u);

    WriteAssetFile("Coins", Bounds(0, 50, 3), "Resource");  // the bounds were edited in between
    // Has to be in place before `NextRun`, so that the message of the load is counted.
    LogCapture log;
    NextRun();
    // 80 is above the new maximum of 50 and still loads unchanged; clamping happens on a write,
    // not on a load.
    EXPECT_EQ(Asset<Resource>("Coins").Amount(), 80);
    EXPECT_EQ(log.Count(LogLevel::Info, "Loading..."), 1);
    EXPECT_EQ(DataFiles().size(), 1u);

    Resource again;  // a listener present when the asset is enabled hears the loaded value
    again.setName("Coins");
    Told told;
    // Listening has to come before `Enable`, because the loaded value is announced during that
    // call.
    told.Listen(again);
    again.Enable();
    EXPECT_EQ(told.values, std::vector<std::int32_t>{80});
}

TEST_F(ResourceSaving, AssetsWithTheSameNameShareTheirFile) {
    Resource first, second;
    first.setName("Coins");
    second.setName("Coins");
    first.Enable();
    first.SetAmount(7);
    // Enabled only after `first` has saved, which is why `second` loads the 7.
    second.Enable();
    EXPECT_EQ(second.Amount(), 7);
    second.SetAmount(8);
    EXPECT_EQ(StoredValue("Coins"), 8);
}

TEST_F(ResourceSaving, RemoveStoredFileKeepsTheValue) {
    WriteAssetFile("Coins", Bounds(0, 100, 3), "Resource");
    Resource& coins = Asset<Resource>("Coins");
    coins.SetAmount(12);
    coins.RemoveStoredFile();
    EXPECT_TRUE(DataFiles().empty());
    EXPECT_EQ(coins.Amount(), 12);
    coins.RemoveStoredFile();  // nothing left to remove
}
