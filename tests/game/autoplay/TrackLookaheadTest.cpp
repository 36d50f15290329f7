// What the smart policy sees of a level, read from a real level scene.
#include <gtest/gtest.h>

#include <set>

#include "autoplay/TrackLookahead.h"
#include "chain/GameController.h"
#include "support/FirstLevels.h"
#include "support/GameHarness.h"

namespace {
using Kind = TrackLookahead::Kind;
// Build indexes of the demonstration levels: the score-hole one has a piece of every kind
// (its S-bends are gentle, lined with posts), the peg-board one ends in a sharp zigzag.
constexpr int kPieceScene = 5;
constexpr int kZigzagScene = 6;

std::set<Kind> KindsAlong(int scene) {
    const FirstLevels levels;
    GameHarness game(levels.assets());
    EXPECT_TRUE(game.Start(scene));
    game.Frames(2);
    EXPECT_TRUE(GameController::instance);
    TrackLookahead track;
    std::set<Kind> kinds;
    if (!GameController::instance || !track.Scan(*GameController::instance)) return kinds;
    for (const TrackLookahead::Span& s : track.spans()) {
        kinds.insert(s.kind);
        EXPECT_LE(s.from, s.to);
        EXPECT_GE(s.from, 0.0);
        EXPECT_LE(s.to, track.length());
    }
    EXPECT_GT(track.motion().maxSpeed, track.motion().minSpeed);
    return kinds;
}
}  // namespace

TEST(TrackLookahead, SeesEveryKindOfPieceAlongThePath) {
    EXPECT_EQ(KindsAlong(kPieceScene),
              (std::set<Kind>{Kind::Obstacle, Kind::Root, Kind::EndZone, Kind::HoldHint, Kind::ReleaseHint}));
    EXPECT_TRUE(KindsAlong(kZigzagScene).count(Kind::Bend));
}

// Smart lets go early enough to slow down before a stretch of danger, takes it at the safe
// speed (holding below it, letting go above it) until its tail is off it, holds where nothing is
// near, and lets go into the end zone whatever its speed.
TEST(TrackLookahead, LetsGoBeforeDangerEarlyEnoughToSlowDown) {
    const FirstLevels levels;
    GameHarness game(levels.assets());
    ASSERT_TRUE(game.Start(kPieceScene));
    game.Frames(2);
    TrackLookahead track;
    ASSERT_TRUE(track.Scan(*GameController::instance));
    const TrackLookahead::Motion m = track.motion();
    const TrackLookahead::Span* obstacle = nullptr;
    for (const TrackLookahead::Span& s : track.spans())
        if (s.kind == Kind::Obstacle && !s.isCrash) {
            obstacle = &s;
            break;
        }
    ASSERT_NE(obstacle, nullptr);
    const double slowEnough = TrackLookahead::kSafeFraction * m.maxSpeed;
    const double braking = (m.maxSpeed * m.maxSpeed - slowEnough * slowEnough) / (2.0 * m.deceleration);
    const double on = (obstacle->from + obstacle->to) / 2;
    EXPECT_FALSE(track.ShouldHold(obstacle->from - braking, m.maxSpeed, 2.0)) << "too late to slow down";
    EXPECT_FALSE(track.ShouldHold(on, slowEnough + 0.5, 2.0)) << "on the obstacle, faster than safe";
    EXPECT_TRUE(track.ShouldHold(on, slowEnough - 0.5, 2.0)) << "on the obstacle, slower than safe";
    EXPECT_FALSE(track.ShouldHold(obstacle->to + 1.0, slowEnough + 0.5, 2.0)) << "the tail is still on it";
    EXPECT_TRUE(track.ShouldHold(obstacle->to + 1.0, slowEnough + 0.5, 0.0)) << "the tail is off it";
    for (const TrackLookahead::Span& s : track.spans()) {
        if (s.kind == Kind::EndZone) {
            EXPECT_FALSE(track.ShouldHold(s.from + 0.5, m.minSpeed, 2.0)) << "end zone";
        }
    }

    // Find a quiet stretch: a gap between spans long enough to slow down in from full speed.
    double quiet = -1.0, end = 0.0;
    for (const TrackLookahead::Span& s : track.spans()) {
        if (s.from - end > braking + 10.0 && s.kind != Kind::ReleaseHint) {
            quiet = end + 3.0;
            break;
        }
        end = std::max(end, s.to);
    }
    ASSERT_GE(quiet, 0.0) << "the level has no straight";
    EXPECT_TRUE(track.ShouldHold(quiet, m.minSpeed, 2.0));
}
