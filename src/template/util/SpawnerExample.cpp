/*
 * Drives two static pools from mouse presses. OnEnable builds both pools, and Update passes the
 * one matching the button to Spawn, which places an item at the spawner's position and stops its
 * motion.
 */
#include "util/SpawnerExample.h"

#include "platform/input/Input.h"
#include "platform/objects/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace SO::ObjectPoolButBetter {
BALLCHAIN_COMPONENT(SpawnerExample);

void SpawnerExample::Reflect(Fields<SpawnerExample>& f) {
    f.Field("cubeTemplate", &SpawnerExample::cubeTemplate)
        .Required()
        .Field("sphereTemplate", &SpawnerExample::sphereTemplate)
        .Required();
}

void SpawnerExample::OnEnable() {
    // Dropped first, so a missing template leaves no pool of an earlier spawner in use.
    _cubePool.reset();
    _spherePool.reset();
    // Items still out from the previous pools hold a handle to a pool that is gone, so they never
    // come back to these new ones.
    _cubePool = std::make_unique<ObjectPoolMorv<PoolObject>>(*cubeTemplate, &OnPullCube, &OnPushCube, 5);
    _spherePool = std::make_unique<ObjectPoolMorv<PoolObject>>(*sphereTemplate, 0);
}

void SpawnerExample::Update() {
    if (Input::GetMouseButtonDown(0)) Spawn(_cubePool.get(), "cubeTemplate", transform().position());
    if (Input::GetMouseButtonDown(1)) Spawn(_spherePool.get(), "sphereTemplate", transform().position());
}

void SpawnerExample::Spawn(ObjectPoolMorv<PoolObject>* pool, const char* templateField, const glm::vec3& at) {
    if (!pool) throw MissingReferenceError(std::string("no pool: the spawner's ") + templateField + " is not set");
    PoolObject& item = pool->Pull(at);
    Rigidbody* body = item.GetComponent<Rigidbody>();
    if (!body) throw MissingReferenceError("the pooled item " + item.gameObject().describe() + " has no rigid body");
    // A reused item may still carry the velocity from its last use, so each spawn starts it at
    // rest.
    body->setVelocity(glm::vec3(0.0f));
}

}  // namespace SO::ObjectPoolButBetter
