/*
 * Checks the order in which anchor positions are handed out, and that the stored anchor asset
 * still matches a fresh capture. The first three tests fill the data by hand and read each anchor
 * back through its x, so the number drawn names the anchor. The last one runs the capture on the
 * reference scene and compares it, position by position, with the asset found by name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "AnchorCapture.h"
#include "chain/AnchorPositionData.h"
#include "platform/Random.h"
#include "platform/scenes/AssetDatabase.h"
#include "support/ChainFixture.h"

namespace {
// Anchors a0 .. a4, told apart by their x.
void FiveAnchors(AnchorPositionData& data) {
    for (int i = 0; i < 5; ++i) data.savedAnchorPositions.emplace_back(float(i), 0.0f, 0.0f);
}
float Draw(AnchorPositionData& data) { return data.GetRandomAnchorPosition().x; }
}  // namespace

TEST(AnchorPositionData, HandsOutAnchorsInOrderAfterTheIndexThenAtRandom) {
    Random::InitState(7);
    AnchorPositionData data;
    FiveAnchors(data);
    // The index starts at 0 and moves up before the anchor is read, so a0 is passed over here:
    // four draws give 1 to 4 and leave the index on the last anchor.
    EXPECT_EQ(Draw(data), 1);
    EXPECT_EQ(Draw(data), 2);
    EXPECT_EQ(Draw(data), 3);
    EXPECT_EQ(Draw(data), 4);
    EXPECT_EQ(data.CurrentIndex(), 4);
    std::vector<float> seen;
    // With the index on the last anchor, draws turn random and no longer move it. Five anchors and
    // 200 draws under a fixed seed leave room for a0 to turn up too.
    for (int i = 0; i < 200; ++i) seen.push_back(Draw(data));
    EXPECT_EQ(data.CurrentIndex(), 4);
    for (float anchor : {0.0f, 1.0f, 2.0f, 3.0f, 4.0f})
        EXPECT_NE(std::find(seen.begin(), seen.end(), anchor), seen.end()) << "anchor " << anchor << " never drawn";
}

TEST(AnchorPositionData, AfterTwoDeathsTheNextBallsTakeTheAnchorsJustAbove) {
    AnchorPositionData data;
    FiveAnchors(data);
    data.SetCurrentIndex(4);
    // Each death steps the index back by one, 4 to 3 to 2, so the next two draws give 3 and 4.
    data.SetCurrentIndex(data.CurrentIndex() - 1);
    data.SetCurrentIndex(data.CurrentIndex() - 1);
    EXPECT_EQ(Draw(data), 3);
    EXPECT_EQ(Draw(data), 4);
}

TEST(AnchorPositionData, EdgeCasesOfTheIndexAndTheAnchorList) {
    AnchorPositionData single;
    single.savedAnchorPositions = {{7, 0, 0}};
    // Index 0 is already the last anchor here, so there is nothing to step to.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Draw(single), 7);
    EXPECT_EQ(single.CurrentIndex(), 0);

    single.SetCurrentIndex(-1);
    EXPECT_EQ(single.CurrentIndex(), 0);

    AnchorPositionData empty;
    EXPECT_THROW(Draw(empty), std::runtime_error);
}

// The shipped anchors are the capture of the reference chain; re-run ballchain-anchors after
// editing assets/scenes/AnchorReference.json.
TEST(AnchorPositionData, TheShippedAssetIsTheCaptureOfTheReferenceChain) {
    ChainFixture chain;
    std::vector<std::string> errors;
    ASSERT_TRUE(AssetDatabase::LoadDataAssets(errors));
    AnchorPositionData captured;
    std::string error;
    ASSERT_TRUE(CaptureAnchors("scenes/AnchorReference.json", captured, error)) << error;
    const auto* shipped = AssetDatabase::Find<AnchorPositionData>("AnchorData");
    ASSERT_NE(shipped, nullptr);
    ASSERT_EQ(captured.savedAnchorPositions.size(), 30u);
    // The sizes must match before the loop, which uses one index for both lists.
    ASSERT_EQ(shipped->savedAnchorPositions.size(), captured.savedAnchorPositions.size());
    for (std::size_t i = 0; i < captured.savedAnchorPositions.size(); ++i)
        EXPECT_LT(glm::distance(shipped->savedAnchorPositions[i], captured.savedAnchorPositions[i]), 1e-4f) << i;
    // The capture measures each ball against the holder it hangs from.
    EXPECT_LT(glm::distance(captured.savedAnchorPositions[0], glm::vec3(0, 0, -0.6f)), 1e-4f);
}
