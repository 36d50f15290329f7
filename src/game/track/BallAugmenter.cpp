/*
 * Handles a gate that works once. Awake prepares the label and the optional burst; the first ball
 * to enter raises the augment event, plays the burst and has the GameController add the balls.
 */
#include "track/BallAugmenter.h"

#include <string>

#include "chain/Balls.h"
#include "chain/GameController.h"
#include "flow/EventManager.h"
#include "platform/physics/Collider.h"

BALLCHAIN_COMPONENT(BallAugmenter);

void BallAugmenter::Reflect(Fields<BallAugmenter>& f) {
    f.Field("_ballAmountToAdd", &BallAugmenter::_ballAmountToAdd)
        .Field("_ballCountText", &BallAugmenter::_ballCountText)
        .Field("_activeParticle", &BallAugmenter::_activeParticle);
}

void BallAugmenter::ValidateLoaded() const {
    if (!_ballCountText) throw FieldError("_ballCountText", "must name the gate's label");
}

void BallAugmenter::Awake() {
    _ballCountText->setText("+" + std::to_string(_ballAmountToAdd));
    // The gate's burst plays in the frame the chain goes through: its room is taken now.
    if (ParticleEffect* effect = _activeParticle.get()) effect->Reserve();
}

void BallAugmenter::OnTriggerEnter(Collider& other) {
    // Later balls of the chain enter the same trigger, and `isUsed` keeps them from adding more.
    if (!other.GetComponent<Balls>() || isUsed) return;
    EventManager::BallAugment(_ballAmountToAdd);
    if (ParticleEffect* effect = _activeParticle.get()) effect->Play();
    // Marked before the balls are added, so an entry during that call finds the gate used.
    isUsed = true;
    GameController::instance->AddMultipleBall(_ballAmountToAdd);
}
