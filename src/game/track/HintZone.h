#pragma once
#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Object.h"
#include "platform/scenes/Reflection.h"

/// A tutorial zone: while the chain's TutorialTrigger carrier is inside, the game stands still
/// (time scale 0) and shows a hint for as long as the player does not do what the zone asks.
/// HoldToSpeed asks for a hold, ReleaseToStop for a release.
class HintZone : public Component {
public:
    bool inside() const { return isInside; }

protected:
    /// `freezeWhileHeld`: whether holding is what the zone refuses (ReleaseToStop) or releasing is.
    explicit HintZone(bool freezeWhileHeld) : freezeWhileHeld_(freezeWhileHeld) {}

    template <class T>
    static void ReflectZone(Fields<T>& f) {
        f.Field("_objectToShow", &HintZone::_objectToShow);
    }

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void Update() override;
    void OnDisable() override;
    void ValidateLoaded() const override;

private:
    Ref<GameObject> _objectToShow;
    bool isInside = false;
    bool freezeWhileHeld_;
    bool holdsFreeze_ = false;  // this zone set the time scale to 0 in its last inside frame
};

/// Waits for the player to hold: while inside, a release freezes the game and shows the hint.
class HoldToSpeed final : public HintZone {
public:
    HoldToSpeed() : HintZone(false) {}
    static void Reflect(Fields<HoldToSpeed>& f) { ReflectZone(f); }
};

/// Waits for the player to let go: while inside, a hold freezes the game and shows the hint.
class ReleaseToStop final : public HintZone {
public:
    ReleaseToStop() : HintZone(true) {}
    static void Reflect(Fields<ReleaseToStop>& f) { ReflectZone(f); }
};
