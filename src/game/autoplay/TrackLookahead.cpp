#include "autoplay/TrackLookahead.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "chain/GameController.h"
#include "endzone/EndGameController.h"
#include "endzone/EndGamePlinko.h"
#include "platform/objects/GameObject.h"
#include "platform/scenes/Reflection.h"
#include "platform/scenes/SceneObjects.h"
#include "platform/spline/SplineFollower.h"
#include "track/HintZone.h"
#include "track/RootEdgeController.h"
#include "track/StandardObstacle.h"

namespace {
// Pieces farther than this from the path (scenery beside the track) are not in the chain's way.
constexpr double kReach = 6.0;

// An editor value of the controller, read the way the editor shows it.
float EditorFloat(const GameController& chain, const char* field, float fallback) {
    const TypeInfo* type = TypeRegistry::Find<GameController>();
    const FieldInfo* info = type ? type->Find(field) : nullptr;
    if (!info || !info->write) return fallback;
    const nlohmann::json value = info->write(chain);
    return value.is_number() ? value.get<float>() : fallback;
}
}  // namespace

bool TrackLookahead::Scan(const GameController& chain) {
    SplineFollower* follower = chain.GetComponent<SplineFollower>();
    if (!follower || !follower->spline()) return false;
    path_ = follower->spline();
    length_ = path_->CalculateLength();
    motion_.minSpeed = EditorFloat(chain, "_minSpeed", 0.0f);
    motion_.maxSpeed = EditorFloat(chain, "_maxSpeed", 10.0f);
    motion_.acceleration = std::max(0.1f, EditorFloat(chain, "_acceleration", 10.0f));
    motion_.deceleration = std::max(0.1f, EditorFloat(chain, "_deceleration", 10.0f));
    spans_.clear();

    // Moving pieces are judged by how they move (MovingPieces), not as standing danger.
    for (StandardObstacle* o : FindObjectsOfType<StandardObstacle>())
        if (!o->gameObject().GetComponentInParent<PeriodicMotion>())
            AddPoint(o->transform().position(), 1.2, 1.2, Kind::Obstacle);
    for (CrashObstacle* o : FindObjectsOfType<CrashObstacle>())
        if (!o->killed() && !o->gameObject().GetComponentInParent<PeriodicMotion>())
            AddPoint(o->transform().position(), 1.2, 1.2, Kind::Obstacle, o);
    // A root's rays reach below it and up to three ray sets behind it.
    for (RootEdgeController* r : FindObjectsOfType<RootEdgeController>())
        AddPoint(r->transform().position(), 2.5, 1.0, Kind::Root);
    for (HoldToSpeed* z : FindObjectsOfType<HoldToSpeed>())
        AddPoint(z->transform().position(), 1.0, 1.0, Kind::HoldHint);
    for (ReleaseToStop* z : FindObjectsOfType<ReleaseToStop>())
        AddPoint(z->transform().position(), 1.0, 1.0, Kind::ReleaseHint);
    // The chain is let go where it enters the end zone: how fast it arrives decides where the balls go.
    for (EndGameController* e : FindObjectsOfType<EndGameController>())
        AddPoint(e->transform().position(), 1.0, length_, Kind::EndZone);
    for (EndGamePlinko* e : FindObjectsOfType<EndGamePlinko>())
        AddPoint(e->transform().position(), 1.0, length_, Kind::EndZone);
    AddBends();
    std::sort(spans_.begin(), spans_.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
    movers_.Scan(*path_, length_);
    return true;
}

void TrackLookahead::AddPoint(const glm::vec3& where, double before, double after, Kind kind, CrashObstacle* crash) {
    const double percent = path_->Project(where);
    if (glm::distance(path_->EvaluatePosition(percent), where) > kReach && kind != Kind::EndZone) return;
    const double at = percent * length_;
    Span span{std::max(0.0, at - before), std::min(length_, at + after), kind};
    if (crash) {
        span.isCrash = true;
        span.crash = crash;
    }
    spans_.push_back(span);
}

void TrackLookahead::AddBends() {
    if (length_ <= kBendWindow) return;
    constexpr double kStep = 0.5;
    const double cosLimit = std::cos(kBendDegrees * 3.14159265358979 / 180.0);
    bool inBend = false;
    double start = 0.0;
    for (double s = 0.0; s <= length_; s += kStep) {
        const double a = std::max(0.0, s - kBendWindow / 2), b = std::min(length_, s + kBendWindow / 2);
        const glm::vec3 da = path_->EvaluateDirection(a / length_), db = path_->EvaluateDirection(b / length_);
        const bool sharp = glm::dot(da, db) < cosLimit;
        if (sharp && !inBend) start = s;
        if (!sharp && inBend) spans_.push_back({std::max(0.0, start - 1.0), s + 1.0, Kind::Bend});
        inBend = sharp;
    }
    if (inBend) spans_.push_back({std::max(0.0, start - 1.0), length_, Kind::Bend});
}

double TrackLookahead::DistanceOf(const GameController& chain) const {
    SplineFollower* follower = chain.GetComponent<SplineFollower>();
    return follower ? follower->GetPercent() * length_ : 0.0;
}

bool TrackLookahead::ShouldHold(double distance, double speed, double tail) const {
    const double safe = std::max<double>(motion_.minSpeed, kSafeFraction * motion_.maxSpeed);
    const double braking = speed > safe ? (speed * speed - safe * safe) / (2.0 * motion_.deceleration) : 0.0;
    // A fifth of a second to react, half a metre to spare.
    const double lead = braking + speed * 0.2 + 0.5;
    for (const Span& span : spans_) {
        if (span.from > distance + lead) break;  // sorted: nothing nearer follows
        if (span.isCrash && (!span.crash || span.crash->killed())) continue;
        switch (span.kind) {
            case Kind::HoldHint:
                if (distance + 1.0 >= span.from && distance <= span.to) return true;
                break;
            case Kind::ReleaseHint:
                if (distance <= span.to + 0.5) return false;
                break;
            case Kind::EndZone:
                if (distance - tail <= span.to) return false;
                break;
            default:
                // Through danger at the safe speed: holding below it, letting go above it.
                if (distance - tail <= span.to) return speed < safe;
        }
    }
    return true;
}

namespace {
// How far ahead moving pieces are planned for, metres, and the plans' time step and horizon.
constexpr double kPlanReach = 25.0;
constexpr double kPlanStep = 0.1;
constexpr double kPlanHorizon = 15.0;
// The switch times tried, seconds: never (one choice all the way), then every quarter second.
constexpr double kSwitchStep = 0.25;
constexpr double kSwitchLast = 4.0;
// What a planned moment costs: in a moving piece's way, or too fast in standing danger.
constexpr int kHitCost = 10;
constexpr int kRushCost = 1;
constexpr int kBendRushCost = 3;  // a sharp bend throws a rushing chain off its joints

bool Dangerous(const TrackLookahead::Span& span) {
    using Kind = TrackLookahead::Kind;
    if (span.kind != Kind::Obstacle && span.kind != Kind::Root && span.kind != Kind::Bend) return false;
    return !(span.isCrash && (!span.crash || span.crash->killed()));
}
}  // namespace

int TrackLookahead::PlanCost(std::span<const MovingPieces::Piece* const> pieces, double distance, double speed,
                             double tail, bool holdFirst, double switchAfter) const {
    const double safe = std::max<double>(motion_.minSpeed, kSafeFraction * motion_.maxSpeed);
    const double end = pieces.back()->to;
    int cost = 0;
    double x = distance, v = speed;
    for (double t = 0.0; t < kPlanHorizon && x - tail <= end; t += kPlanStep) {
        const bool hold = (t < switchAfter) == holdFirst;
        v = hold ? std::min<double>(motion_.maxSpeed, v + motion_.acceleration * kPlanStep)
                 : std::max<double>(motion_.minSpeed, v - motion_.deceleration * kPlanStep);
        x += v * kPlanStep;
        for (const MovingPieces::Piece* piece : pieces)
            if (x + 0.5 >= piece->from && x - tail <= piece->to && MovingPieces::Blocks(*piece, t + kPlanStep))
                cost += kHitCost;
        if (v > safe * 1.05)
            for (const Span& span : spans_) {
                if (span.from > x) break;
                if (Dangerous(span) && x - tail <= span.to) cost += span.kind == Kind::Bend ? kBendRushCost : kRushCost;
            }
    }
    return cost;
}

bool TrackLookahead::Choose(double distance, double speed, double tail) {
    movers_.Observe();
    const bool smart = ShouldHold(distance, speed, tail);
    // The next moving pieces within reach, and the one after them if it follows close behind.
    // At most two, in place: this runs every frame.
    std::array<const MovingPieces::Piece*, 2> nearest{};
    std::size_t count = 0;
    for (const MovingPieces::Piece& piece : movers_.pieces()) {
        if (!MovingPieces::Harmful(piece) || distance - tail > piece.to) continue;
        if (piece.from > distance + kPlanReach || count == nearest.size()) break;
        nearest[count++] = &piece;
    }
    if (count == 0) return smart;
    const std::span<const MovingPieces::Piece* const> ahead(nearest.data(), count);
    // The plans that start with smart's own choice come first: it wins a tie.
    int bestCost = 1 << 30;
    bool best = smart;
    for (const bool first : {smart, !smart})
        for (double after = 0.0; after <= kSwitchLast && bestCost > 0; after += kSwitchStep) {
            // Switching "at 0" stands for keeping the first choice all the way.
            const int cost = PlanCost(ahead, distance, speed, tail, first, after == 0.0 ? kPlanHorizon : after);
            if (cost < bestCost) {
                bestCost = cost;
                best = first;
            }
        }
    return best;
}
