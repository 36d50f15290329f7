#include "autoplay/MovingPieces.h"

#include <algorithm>
#include <cmath>

#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scenes/SceneObjects.h"

namespace {
// Pieces farther than this from the path (scenery beside the track) are not in the chain's way.
constexpr double kReach = 8.0;
// A ball's size, added to a piece's reach along the path.
constexpr double kBall = 0.6;
// Spacing of the points that stand for a trigger's outline, metres.
constexpr float kOutlineStep = 0.5f;
}  // namespace

void MovingPieces::Scan(const SplinePath& path, double length) {
    pieces_.clear();
    for (PeriodicMotion* motion : FindObjectsOfType<PeriodicMotion>()) {
        const Transform& t = motion->transform();
        Piece piece;
        piece.motion = motion;
        if (CrashObstacle* crash = motion->GetComponentInChildren<CrashObstacle>()) piece.crash = crash;
        std::vector<BoxCollider*> boxes;
        motion->gameObject().GetComponentsInChildren(boxes);
        const glm::mat4 toPiece = glm::inverse(t.localToWorldMatrix());
        for (const BoxCollider* box : boxes) {
            if (!box->isTrigger()) continue;
            const glm::mat4 boxToPiece = toPiece * box->transform().localToWorldMatrix();
            const glm::vec3 c = box->center(), h = box->size() * 0.5f;
            // The box's outline at its middle height, no two points farther apart than a ball.
            const int nx = 1 + static_cast<int>(std::ceil(2.0f * h.x / kOutlineStep));
            const int nz = 1 + static_cast<int>(std::ceil(2.0f * h.z / kOutlineStep));
            for (int i = 0; i <= nx; ++i)
                for (int k = 0; k <= nz; ++k) {
                    const glm::vec3 local(-h.x + 2.0f * h.x * float(i) / float(nx), 0.0f,
                                          -h.z + 2.0f * h.z * float(k) / float(nz));
                    piece.points.push_back(glm::vec3(boxToPiece * glm::vec4(c + local, 1.0f)));
                }
        }
        if (piece.points.empty()) continue;
        const double percent = path.Project(t.position());
        piece.centre = path.EvaluatePosition(percent);
        if (glm::distance(piece.centre, t.position()) > kReach) continue;
        glm::vec3 forward = path.EvaluateDirection(percent);
        forward.y = 0.0f;
        forward = Math::Normalized(forward);
        piece.across = glm::cross(Math::Up, forward);
        // How far along the path the parts can reach, wherever the motion takes them: the
        // outline's farthest point from the piece's pivot, for a turning piece, or its slide.
        double reach = 0.0;
        for (const glm::vec3& p : piece.points) reach = std::max<double>(reach, glm::length(glm::vec2(p.x, p.z)));
        const double at = percent * length;
        piece.from = std::max(0.0, at - reach - kBall);
        piece.to = std::min(length, at + reach + kBall);
        pieces_.push_back(piece);
    }
    std::sort(pieces_.begin(), pieces_.end(), [](const Piece& a, const Piece& b) { return a.from < b.from; });
}

void MovingPieces::Observe() {
    for (Piece& piece : pieces_) {
        const PeriodicMotion* m = piece.motion.get();
        if (!m || m->mode() == MotionMode::Spin) continue;
        // A piece that swings or slides to and fro pulls back toward its middle the harder the
        // farther out it is: the pull per unit of displacement gives its pace.
        const double d = m->displacement(), a = m->acceleration();
        if (std::abs(d) > 1e-3 && -a / d > 0.0) piece.omega = std::sqrt(-a / d);
    }
}

bool MovingPieces::Harmful(const Piece& piece) {
    if (!piece.motion) return false;
    if (piece.crash && piece.crash->killed()) return false;
    return true;
}

bool MovingPieces::Blocks(const Piece& piece, double seconds) {
    if (!Harmful(piece)) return false;
    const PeriodicMotion& m = *piece.motion;
    glm::mat4 pose;
    if (!m.driving()) {
        pose = m.transform().localToWorldMatrix();
    } else if (m.mode() == MotionMode::Spin) {
        pose = m.PoseAt(static_cast<float>(m.displacement() + m.rate() * seconds));
    } else if (piece.omega > 0.0) {
        const double w = piece.omega;
        pose = m.PoseAt(
            static_cast<float>(m.displacement() * std::cos(w * seconds) + m.rate() / w * std::sin(w * seconds)));
    } else {
        return true;  // not yet judged: keep clear
    }
    for (const glm::vec3& p : piece.points) {
        const glm::vec3 world(pose * glm::vec4(p, 1.0f));
        if (std::abs(glm::dot(world - piece.centre, piece.across)) < kLaneHalf) return true;
    }
    return false;
}
