#pragma once
#include <vector>

#include "endzone/EndGameHole.h"
#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/scenes/Reflection.h"

/// The score-hole end zone, on the zone's root: at creation it takes the lids off a random
/// choice of its holes; when the chain controller's object enters its trigger, the game is over.
class EndGameController final : public Component {
public:
    static void Reflect(Fields<EndGameController>& f);

    /// How many draws `coverPercent` % of `holes` holes makes: the percentage of the count,
    /// in 32-bit floats, rounded up.
    static int DrawCount(float coverPercent, int holes);

    const std::vector<Ref<EndGameHole>>& holes() const { return _endGameHoles; }

protected:
    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    void ValidateLoaded() const override;

private:
    float _coverPercent = 0.0f;
    std::vector<Ref<EndGameHole>> _endGameHoles;
};
