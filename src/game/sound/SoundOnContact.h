#pragma once
#include "platform/objects/Component.h"
#include "platform/scenes/Reflection.h"
#include "sound/SoundBank.h"

/// Sounds `_cue` when a ball touches its object: a collision (pegs) or a trigger entered
/// (score holes). Anything that is not a ball stays silent.
class SoundOnContact final : public Component {
public:
    static void Reflect(Fields<SoundOnContact>& f);

    void ValidateLoaded() const override;

protected:
    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;

private:
    Cue _cue = Cue::Peg;
    float _gain = 1.0f;
};
