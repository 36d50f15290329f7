/*
 * Every frame, sets this object's place on the track to the chain's own path fraction plus
 * _followOffset, so the gap between the two stays constant.
 */
#include "chain/BendFollower.h"

#include "chain/GameController.h"

BALLCHAIN_COMPONENT(BendFollower);

void BendFollower::Reflect(Fields<BendFollower>& f) { f.Field("_followOffset", &BendFollower::_followOffset); }

void BendFollower::Start() {
    _splinePositioner = GetComponent<SplinePositioner>();
    _splineFollower = GameController::instance->GetComponent<SplineFollower>();
}

void BendFollower::Update() {
    _splinePositioner->SetPercent(_splineFollower->GetPercent() + double(_followOffset), false, false);
}
