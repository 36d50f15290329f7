#pragma once
#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/scenes/Reflection.h"
#include "platform/spline/SplinePath.h"

/// Moves its object along a path at `followSpeed` world units per second of game time, once per
/// frame, turning it to the path's direction. An open path stops it at the end; a closed path
/// takes it round again.
///
/// Scene files: {"type": "SplineFollower", "spline": "Track", "followSpeed": 0, "startPercent": 0}.
class SplineFollower final : public Component {
public:
    static void Reflect(Fields<SplineFollower>& f);

    /// World units per second, never negative.
    float followSpeed() const { return followSpeed_; }
    /// Stores max(speed, 0): the follower never runs backwards.
    void setFollowSpeed(float speed);

    /// Where the object is, as a fraction of the path (0 = start, 1 = end).
    double GetPercent() const { return percent_; }
    /// Places the object at `percent` of the path now.
    void SetPercent(double percent);
    /// The place on the path the object was last put at.
    const SplineSample& result() const { return result_; }

    SplinePath* spline() const { return spline_.get(); }
    void setSpline(SplinePath* path);
    /// Whether the object is also turned to the path's direction (on by default).
    bool applyRotation = true;

    /// A start outside the path (below 0 or past 1) is cut or wrapped when the follower wakes.
    void Audit(std::vector<std::string>& problems) const override;

protected:
    void Awake() override;
    void Update() override;

private:
    void Apply();

    Ref<SplinePath> spline_;
    float followSpeed_ = 0.0f;
    double startPercent_ = 0.0;
    double percent_ = 0.0;
    SplineSample result_;
};
