/*
 * Switches off the whole object behind an entering collider; a pulled PoolObject on it then
 * returns through OnDisable.
 */
#include "util/ShapeShredder.h"

#include "platform/objects/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/scenes/Reflection.h"

namespace SO::ObjectPoolButBetter {
BALLCHAIN_COMPONENT(ShapeShredder);

void ShapeShredder::OnTriggerEnter(Collider& other) { other.gameObject().SetActive(false); }

}  // namespace SO::ObjectPoolButBetter
