// The shipped levels never punish obeying a hint: past a zone that asks the player to let go, the
// chain slows down, and no moving piece waits there to catch a slow chain. Data-driven over the
// build list.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "autoplay/MovingPieces.h"
#include "platform/scenes/SceneObjects.h"
#include "platform/spline/SplineFollower.h"
#include "support/ChainFixture.h"
#include "track/HintZone.h"

namespace {
// Metres past a let-go hint that stay free of moving pieces (as tools/levels/moving_pieces.py
// places them): a chain let go at top speed has slowed to its least speed well within this.
constexpr double kLetGoRunOut = 25.0;
}  // namespace

TEST(LetGoHint, NoMovingPieceReachesTheStretchWhereTheChainWasJustLetGo) {
    const nlohmann::json build = nlohmann::json::parse(ChainFixture::GameAsset("build.json"));
    int hints = 0, pieceCount = 0;
    for (const std::string scene : build.at("scenes")) {
        if (scene.find("Level") == std::string::npos) continue;
        SCOPED_TRACE(scene);
        ChainFixture fixture;
        ASSERT_TRUE(fixture.LoadLevel(scene));
        fixture.game.Frames(1);
        const SplinePath* path = fixture.Find("LevelRig/Chain")->GetComponent<SplineFollower>()->spline();
        ASSERT_NE(path, nullptr);
        const double length = path->CalculateLength();
        MovingPieces pieces;
        pieces.Scan(*path, length);
        pieceCount += static_cast<int>(pieces.pieces().size());
        for (const ReleaseToStop* zone : FindObjectsOfType<ReleaseToStop>()) {
            ++hints;
            const double at = path->Project(zone->transform().position()) * length;
            for (const MovingPieces::Piece& piece : pieces.pieces())
                EXPECT_TRUE(piece.to < at || piece.from > at + kLetGoRunOut)
                    << piece.motion->gameObject().name() << " covers " << piece.from << "-" << piece.to
                    << " m, the let-go hint stands at " << at << " m";
        }
    }
    EXPECT_GT(hints, 0) << "the shipped levels have let-go hints to check";
    EXPECT_GT(pieceCount, 0) << "the shipped levels have moving pieces to check against the hints";
}
