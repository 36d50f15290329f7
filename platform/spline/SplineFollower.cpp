/*
 * Keeps an object on a path. Update, Awake and setSpline all place it through SetPercent, which
 * lets the path normalise the fraction before Apply samples it and moves the transform. Without a
 * path the fraction is stored as given, and setSpline normalises it once a path arrives.
 */
#include "platform/spline/SplineFollower.h"

#include <algorithm>
#include <sstream>

#include "platform/loop/Time.h"
#include "platform/objects/Transform.h"

BALLCHAIN_COMPONENT(SplineFollower);

void SplineFollower::Reflect(Fields<SplineFollower>& f) {
    f.Field("spline", &SplineFollower::spline_)
        .Field("followSpeed", &SplineFollower::followSpeed_)
        .Field("startPercent", &SplineFollower::startPercent_)
        .Field("applyRotation", &SplineFollower::applyRotation);
}

void SplineFollower::Audit(std::vector<std::string>& problems) const {
    // Tested as being inside the range, so NaN is reported too.
    if (startPercent_ >= 0.0 && startPercent_ <= 1.0) return;
    std::ostringstream problem;
    problem << "field 'startPercent': " << startPercent_
            << " is not a place on the path (0 = its start to 1 = its end)";
    problems.push_back(problem.str());
}

void SplineFollower::setFollowSpeed(float speed) { followSpeed_ = std::max(speed, 0.0f); }

void SplineFollower::setSpline(SplinePath* path) {
    spline_ = path;
    if (spline_) SetPercent(percent_);
}

void SplineFollower::Awake() {
    // Loaded fields bypass setFollowSpeed, so its lower bound is applied again here.
    followSpeed_ = std::max(followSpeed_, 0.0f);
    if (spline_) SetPercent(startPercent_);
}

void SplineFollower::SetPercent(double percent) {
    if (!spline_) {
        percent_ = percent;
        return;
    }
    percent_ = spline_->Normalize(percent);
    Apply();
}

void SplineFollower::Update() {
    if (!spline_ || followSpeed_ <= 0.0f || Time::deltaTime() <= 0.0f) return;
    // At speed 3 and a 0.02 s frame the step is 0.06 world units, not a fraction of the path.
    SetPercent(spline_->Travel(percent_, double(followSpeed_) * Time::deltaTime()));
}

void SplineFollower::Apply() {
    result_ = spline_->Evaluate(percent_);
    if (applyRotation)
        transform().SetPositionAndRotation(result_.position, result_.rotation());
    else
        transform().setPosition(result_.position);
}
