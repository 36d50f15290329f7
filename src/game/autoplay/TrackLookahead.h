#pragma once
#include <span>
#include <vector>

#include "autoplay/MovingPieces.h"
#include "platform/Math.h"
#include "platform/objects/Object.h"
#include "platform/spline/SplinePath.h"
#include "track/CrashObstacle.h"

class GameController;

/// What the smart policy sees of a level: the chain's path and, along it, the stretches where
/// a fast chain loses balls (obstacles, roots, sharp bends and the mouth of the end zone) and
/// the hint zones, each as a span of metres along the path. Read once, when the level starts;
/// a crash obstacle that has popped its ball stops counting.
class TrackLookahead {
public:
    enum class Kind { Obstacle, Root, Bend, EndZone, HoldHint, ReleaseHint };
    struct Span {
        double from = 0.0, to = 0.0;  // metres along the path
        Kind kind = Kind::Obstacle;
        /// A crash obstacle's: harmless once it has popped a ball (or shrunk away).
        bool isCrash = false;
        Ref<CrashObstacle> crash;
    };
    /// How the chain moves, as the controller's editor values say.
    struct Motion {
        float minSpeed = 0.0f, maxSpeed = 10.0f, acceleration = 10.0f, deceleration = 10.0f;
    };

    /// Reads the level around `chain`: its path, its motion and the pieces along the path.
    /// Returns false (and reads nothing) when the chain has no path yet.
    bool Scan(const GameController& chain);
    bool scanned() const { return static_cast<bool>(path_); }

    /// Whether the chain, with its holder `distance` metres along the path at `speed` m/s and
    /// its last ball `tail` metres behind, should hold the screen: not when it could not slow
    /// down to the safe speed before a stretch of danger; on one, only below the safe speed (it
    /// takes danger at that speed, not at the slowest); over a hold hint, yes; before and over a
    /// release hint and into the end zone, no; elsewhere, yes.
    bool ShouldHold(double distance, double speed, double tail) const;

    /// ShouldHold, and past a moving piece ahead a plan that brings the chain by it while its
    /// parts are out of the lane: of the ways to hold for a while and then let go (or let go,
    /// then hold), one that keeps the chain clear of the piece and takes other danger at the
    /// safe speed. Watches the moving pieces first, so call it once a frame.
    bool Choose(double distance, double speed, double tail);

    /// Where the holder of `chain` is along the path, in metres.
    double DistanceOf(const GameController& chain) const;
    double length() const { return length_; }
    const std::vector<Span>& spans() const { return spans_; }
    const MovingPieces& movers() const { return movers_; }
    const Motion& motion() const { return motion_; }

    /// Sharp bends: a change of direction of more than this many degrees over kBendWindow metres.
    static constexpr double kBendDegrees = 25.0;
    static constexpr double kBendWindow = 5.0;
    /// The speed, as a fraction of the top speed, at which a stretch of danger is taken: at 0.4
    /// the chain keeps its balls through a tight zig-zag, and the slowest speed gains nothing.
    static constexpr double kSafeFraction = 0.4;

private:
    void AddBends();
    /// What a plan costs, by the moments it spends in a moving piece's way or too fast in
    /// standing danger, until the chain is past `pieces`: holding (`holdFirst`) or letting go
    /// for `switchAfter` seconds, then the other.
    int PlanCost(std::span<const MovingPieces::Piece* const> pieces, double distance, double speed, double tail,
                 bool holdFirst, double switchAfter) const;
    void AddPoint(const glm::vec3& where, double before, double after, Kind kind, CrashObstacle* crash = nullptr);

    Ref<SplinePath> path_;
    double length_ = 0.0;
    Motion motion_;
    std::vector<Span> spans_;
    MovingPieces movers_;
};
