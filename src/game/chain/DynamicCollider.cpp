#include "chain/DynamicCollider.h"

#include "chain/Balls.h"
#include "platform/objects/GameObject.h"

BALLCHAIN_COMPONENT(DynamicCollider);

void DynamicCollider::Reflect(Fields<DynamicCollider>& f) {
    f.Field("_boxCollider", &DynamicCollider::_boxCollider)
        .Field("_splineMesh", &DynamicCollider::_splineMesh)
        .Field("_splineFollower", &DynamicCollider::_splineFollower)
        .Field("_colliderExpandMultiplier", &DynamicCollider::_colliderExpandMultiplier);
}

void DynamicCollider::Start() { _cachedColliderSize = _boxCollider->size(); }

void DynamicCollider::Update() {
    const double p = _splineFollower->GetPercent();
    const auto& keys = _splineMesh->sizeModifierKeys();
    if (keys.empty()) return;
    // Widened over any key that holds p (always by the first key's size), else as it started.
    // Decided before writing: a write of the start size and then of the wide one in the same
    // frame (p in a later key) would have the physics rebuild the box every frame.
    bool widened = false;
    for (const SizeModifierKey& key : keys) widened = widened || (key.outerStart <= p && p <= key.outerEnd);
    if (widened) {
        const glm::vec3 current = _boxCollider->size();
        _boxCollider->setSize(
            {_cachedColliderSize.x + keys.front().size * _colliderExpandMultiplier, current.y, current.z});
    } else {
        _boxCollider->setSize(_cachedColliderSize);  // a write of the size it has rebuilds nothing
    }
}

void DynamicCollider::OnTriggerExit(Collider& other) {
    if (Balls* ball = other.GetComponent<Balls>()) ball->ReleaseJoint();
}
