#include "endzone/EndGameHole.h"

#include <string>

#include "chain/Balls.h"
#include "chain/GameController.h"
#include "endzone/EndGameScore.h"
#include "platform/Random.h"
#include "platform/physics/Collider.h"

BALLCHAIN_COMPONENT(EndGameHole);

void EndGameHole::Reflect(Fields<EndGameHole>& f) {
    f.Field("_cover", &EndGameHole::_cover)
        .Field("scorePerBall", &EndGameHole::scorePerBall)
        .Field("scoreText", &EndGameHole::scoreText)
        .Field("_countText", &EndGameHole::_countText);
}

void EndGameHole::ValidateLoaded() const {
    if (!_cover) throw FieldError("_cover", "must name the hole's lid");
    if (!scoreText) throw FieldError("scoreText", "must name the hole's label");
}

void EndGameHole::Awake() { scorePerBall = Random::Range(10, 150); }

void EndGameHole::Start() {
    scoreText->setText("x" + std::to_string(scorePerBall));
    _count.Bind(_countText.get());
}

void EndGameHole::RemoveCover() {
    _cover->SetActive(false);
    scoreText->gameObject().SetActive(true);
}

bool EndGameHole::isOpen() const { return !_cover->activeSelf(); }

void EndGameHole::OnTriggerEnter(Collider& other) {
    Balls* ball = other.GetComponent<Balls>();
    if (!ball || ball->gone()) return;  // scored by a neighbour in the same step, or lost
    // Told before the pop: the pop may empty the chain, and a chain that ends in open holes wins.
    if (isOpen()) GameController::instance->BallReachedOpenHole(ball->gameObject());
    ball->PopDeath();
    EndGameScore::Add(scorePerBall);
    _count.Add();
}
