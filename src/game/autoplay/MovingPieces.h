#pragma once
#include <vector>

#include "platform/Math.h"
#include "platform/motion/PeriodicMotion.h"
#include "platform/objects/Object.h"
#include "platform/spline/SplinePath.h"
#include "track/CrashObstacle.h"

/// What the smart policy sees of the moving pieces on a level, as a player sees them: where the
/// parts that take balls are now and how the piece moves now (its displacement, rate and the
/// rate's change), from which it judges where they will be in the next seconds. The pieces'
/// schedule (period, phase) is never read.
class MovingPieces {
public:
    /// One moving piece within reach of the path.
    struct Piece {
        Ref<PeriodicMotion> motion;
        Ref<CrashObstacle> crash;            // a crate: harmless once it has popped a ball
        double from = 0.0, to = 0.0;         // metres along the path that its parts can cover, with a ball's size
        glm::vec3 centre{0.0f};              // the path's point across from the piece's rest pose
        glm::vec3 across{1.0f, 0.0f, 0.0f};  // the horizontal direction across the path there
        std::vector<glm::vec3> points;       // the outline of its ball-taking triggers, in the piece's space
        double omega = 0.0;                  // rad/s, judged from its motion; 0 until seen
    };

    /// Finds the moving pieces near `path` (of `length` metres).
    void Scan(const SplinePath& path, double length);
    /// Watches the pieces once more (call every frame): refines how fast each swings or slides.
    void Observe();
    const std::vector<Piece>& pieces() const { return pieces_; }

    /// Whether a part of `piece` will be in the chain's lane `seconds` from now.
    static bool Blocks(const Piece& piece, double seconds);
    /// Whether the piece can take a ball at all (a crate that popped one cannot; a piece
    /// destroyed cannot).
    static bool Harmful(const Piece& piece);

    /// The half-width of the chain's lane, metres: a part farther off the centre line misses.
    static constexpr double kLaneHalf = 1.1;

private:
    std::vector<Piece> pieces_;
};
