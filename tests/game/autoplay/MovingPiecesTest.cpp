// The careful player judges a moving piece by how it moves now, and knows when it will be in the
// chain's lane.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autoplay/MovingPieces.h"
#include "platform/spline/SplinePath.h"
#include "support/ChainFixture.h"

namespace {
// A straight path along +z and one piece at `x` across it; `motion` moves the piece.
std::string TrackScene(const std::string& piece, const std::string& x, const std::string& motion) {
    return R"({"name": "Test", "objects": [
        {"name": "Path", "components": [{"type": "SplinePath", "points": [[0, 0, 0], [0, 0, 50]]}]},
        {"instance": ")" +
           piece + R"(", "name": "Piece", "position": [)" + x + R"(, 0, 20], "components": [)" + motion + "]}]}";
}
}  // namespace

TEST(MovingPieces, ForeseesWhenASlidingOrSpinningPieceIsInTheLane) {
    // A post sliding across the lane, and an arm spinning about a post beside it.
    const std::string kinds[][3] = {
        {"StandardObstacle", "0",
         R"({"type": "PeriodicMotion", "mode": "Slide", "axis": [1, 0, 0], "amplitude": 2.4, "period": 3.2, "phase": 0.1})"},
        {"Sweeper", "2.6", R"({"type": "PeriodicMotion", "mode": "Spin", "period": 3, "phase": 0.6})"}};
    for (const auto& [piece, x, motion] : kinds) {
        SCOPED_TRACE(piece);
        ChainFixture fixture;
        ASSERT_TRUE(fixture.LoadScene(TrackScene(piece, x, motion)));
        fixture.game.Seconds(0.3);
        const SplinePath& path = *fixture.Find("Path")->GetComponent<SplinePath>();
        MovingPieces pieces;
        pieces.Scan(path, path.CalculateLength());
        ASSERT_EQ(pieces.pieces().size(), 1u);
        pieces.Observe();
        const MovingPieces::Piece& seen = pieces.pieces()[0];
        EXPECT_LT(seen.from, 20.0);
        EXPECT_GT(seen.to, 20.0);

        // What it foresees for the next three seconds, then what it sees as they pass.
        std::vector<bool> foreseen, seenThen;
        for (int i = 1; i <= 30; ++i) foreseen.push_back(MovingPieces::Blocks(seen, 0.1 * i));
        for (int i = 1; i <= 30; ++i) {
            fixture.game.Frames(5);
            seenThen.push_back(MovingPieces::Blocks(seen, 0.0));
        }
        int agree = 0, blocked = 0;
        for (std::size_t i = 0; i < foreseen.size(); ++i) {
            agree += foreseen[i] == seenThen[i];
            blocked += seenThen[i];
        }
        EXPECT_GT(blocked, 3) << "the piece comes into the lane";
        EXPECT_LT(blocked, 27) << "and leaves it";
        EXPECT_GE(agree, 28) << "foreseen right, but for a step at a change";
    }
}
