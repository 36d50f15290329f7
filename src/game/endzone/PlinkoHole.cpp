/*
 * Catches balls under the peg board: each one still live punches the hole's scale, is spent, and
 * adds to both the score and the hole's own count. Start must have stored the resting scale before
 * the first catch.
 */
#include "endzone/PlinkoHole.h"

#include <string>

#include "chain/Balls.h"
#include "endzone/EndGameScore.h"
#include "platform/objects/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"

BALLCHAIN_COMPONENT(PlinkoHole);

void PlinkoHole::Reflect(Fields<PlinkoHole>& f) {
    f.Field("_multiplier", &PlinkoHole::_multiplier)
        .Field("_multiplierText", &PlinkoHole::_multiplierText)
        .Field("_countText", &PlinkoHole::_countText);
}

void PlinkoHole::ValidateLoaded() const {
    if (!_multiplierText) throw FieldError("_multiplierText", "must name the hole's label");
}

void PlinkoHole::Start() {
    _multiplierText->setText("x" + std::to_string(_multiplier));
    _cachedScale = transform().localScale();
    _count.Bind(_countText.get());
}

void PlinkoHole::OnTriggerEnter(Collider& other) {
    Balls* ball = other.GetComponent<Balls>();
    // A ball touching two holes' triggers in one step (a punched hole's swells over its
    // neighbour's) scores in the first only.
    if (!ball || ball->gone()) return;
    // A punch cut short leaves the hole at some in-between size, so the resting scale is restored
    // first; otherwise quick catches would build the next punch on a swollen hole.
    if (Tween::IsTweening(transform())) {
        Tween::Kill(transform());
        transform().setLocalScale(_cachedScale);
    }
    Tween::PunchScale(transform(), glm::vec3(1.0f), 0.33f, 10, 1.0f);
    ball->EndGameDeath();
    EndGameScore::Add(_multiplier);
    _count.Add();
}
