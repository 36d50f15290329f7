#pragma once
#include "platform/loop/Routine.h"
#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scenes/Reflection.h"

/// A loose obstacle: it pops the first ball that touches it, is knocked free (its body turns
/// dynamic), and some seconds later shrinks away and is destroyed.
class CrashObstacle final : public Component {
public:
    static void Reflect(Fields<CrashObstacle>& f);

    /// True once the obstacle has popped a ball; it reacts to no ball after that.
    bool killed() const { return isKilled; }

protected:
    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    void ValidateLoaded() const override;

private:
    Routine Disappear();

    Ref<Rigidbody> rb;
    bool isKilled = false;
    float _timeToDissappear = 5.0f;
};
