#pragma once
#include "endzone/HoleCount.h"
#include "platform/Math.h"
#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/scenes/Reflection.h"
#include "platform/text/TextLabel.h"

/// A multiplier hole under the peg board: every ball that falls in is spent, adds the
/// multiplier to the end-of-level score and makes the hole punch its scale.
class PlinkoHole final : public Component {
public:
    static void Reflect(Fields<PlinkoHole>& f);

    int multiplier() const { return _multiplier; }
    /// Balls caught so far.
    int caught() const { return _count.count(); }

protected:
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void ValidateLoaded() const override;

private:
    int _multiplier = 0;
    Ref<TextLabel> _multiplierText;
    glm::vec3 _cachedScale{1.0f};
    Ref<TextLabel> _countText;  // optional: the count of balls caught, popping at each
    HoleCount _count;
};
