/*
 * Keeps the pool's callback and runs it on request or on disable; one return can run it twice, so
 * it must tolerate repeats.
 */
#include "util/PoolObject.h"

#include "platform/scenes/Reflection.h"

namespace SO::ObjectPoolButBetter {
BALLCHAIN_COMPONENT(PoolObject);

void PoolObject::Initialize(std::function<void(PoolObject&)> returnAction) { returnToPool = std::move(returnAction); }

void PoolObject::ReturnToPool() {
    if (returnToPool) returnToPool(*this);
}

void PoolObject::OnDisable() {
    if (returnToPool) returnToPool(*this);
}

}  // namespace SO::ObjectPoolButBetter
