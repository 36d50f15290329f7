#pragma once
#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scenes/Reflection.h"
#include "platform/text/TextLabel.h"

/// A gate that, the first time a ball passes it, adds balls to the chain and announces how many.
class BallAugmenter final : public Component {
public:
    static void Reflect(Fields<BallAugmenter>& f);

    bool used() const { return isUsed; }

protected:
    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    void ValidateLoaded() const override;

private:
    int _ballAmountToAdd = 0;
    Ref<TextLabel> _ballCountText;
    bool isUsed = false;
    Ref<ParticleEffect> _activeParticle;  // optional
};
