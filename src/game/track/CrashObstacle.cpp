/*
 * Runs an obstacle's one-way path from waiting to destroyed: the first ball's touch frees the body
 * and pops the ball, then a coroutine waits, shrinks the object and removes it.
 */
#include "track/CrashObstacle.h"

#include <cmath>

#include "chain/Balls.h"
#include "platform/physics/Collider.h"
#include "platform/scenes/SceneObjects.h"
#include "platform/tween/Tween.h"

BALLCHAIN_COMPONENT(CrashObstacle);

void CrashObstacle::Reflect(Fields<CrashObstacle>& f) {
    f.Field("_timeToDissappear", &CrashObstacle::_timeToDissappear);
}

void CrashObstacle::ValidateLoaded() const {
    if (!GetComponent<Rigidbody>()) throw DataError("a crash obstacle needs a Rigidbody on its own object");
    if (!std::isfinite(_timeToDissappear)) throw FieldError("_timeToDissappear", "must be a finite number of seconds");
}

void CrashObstacle::Awake() { rb = GetComponent<Rigidbody>(); }

void CrashObstacle::OnTriggerEnter(Collider& other) {
    if (isKilled) return;
    Balls* ball = other.GetComponent<Balls>();
    if (!ball) return;
    // Set before PopDeath, so a further touch during that call is ignored.
    isKilled = true;
    rb->setIsKinematic(false);
    ball->PopDeath();
    StartCoroutine(Disappear());
}

Routine CrashObstacle::Disappear() {
    co_await WaitForSeconds(_timeToDissappear);
    // Destruction waits for the one-second shrink, so with the default delay the object goes about
    // 6 s after the hit. OutBack overshoots its target, so the scale dips slightly past zero
    // before it settles.
    Tween::Scale(transform(), glm::vec3(0.0f), 1.0f).SetEase(Ease::OutBack).OnComplete([this] {
        Destroy(gameObject());
    });
}
