#pragma once
#include <vector>

#include "endzone/EndGameHole.h"
#include "platform/loop/Routine.h"
#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/scenes/Reflection.h"

/// The score-hole end zone, on the zone's root: at creation it takes the lids off a random
/// choice of its holes; when the chain controller's object enters its trigger, the game is over.
/// From then on it watches the chain's balls: once none has moved more than `kRestDistance` for
/// `kRestSeconds` of game time, the balls still out of the holes can go nowhere, and they pop,
/// so the emptied chain ends the level as it does when its last ball drops into a hole; so do
/// they, still or not, `kLongestWatchSeconds` after the chain's arrival.
class EndGameController final : public Component {
public:
    static void Reflect(Fields<EndGameController>& f);

    /// How many draws `coverPercent` % of `holes` holes makes: the percentage of the count,
    /// in 32-bit floats, rounded up.
    static int DrawCount(float coverPercent, int holes);

    const std::vector<Ref<EndGameHole>>& holes() const { return _endGameHoles; }

    /// How far (m) a ball may drift and still count as at rest: one ball across.
    static constexpr float kRestDistance = 0.5f;
    /// How long (s of game time) every ball must stay at rest before the rest pop.
    static constexpr float kRestSeconds = 3.0f;
    /// How long (s of game time) after the chain's arrival the balls out of the holes pop,
    /// at rest or not.
    static constexpr float kLongestWatchSeconds = 20.0f;

protected:
    void Awake() override;
    void OnTriggerEnter(Collider& other) override;
    void ValidateLoaded() const override;

private:
    Routine WatchForRest();

    float _coverPercent = 0.0f;
    std::vector<Ref<EndGameHole>> _endGameHoles;
    RoutineHandle _restWatch;
};
