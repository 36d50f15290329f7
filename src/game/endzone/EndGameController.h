#pragma once
#include <vector>

#include "endzone/EndGameHole.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/loop/Routine.h"
#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/scenes/Reflection.h"

/// The score-hole end zone, on the zone's root: at creation it takes the lids off a random
/// choice of its holes; when the chain controller's object enters its trigger, the game is over.
/// From then on it watches the chain's balls: one that has come to rest outside the holes
/// (BallRest) can go nowhere, and pops, so the emptied chain ends the level as it does when its
/// last ball drops into a hole; so do they all, still or not, `kLongestWatchSeconds` after the
/// chain's arrival. With an end camera, the view blends to it as the chain arrives.
class EndGameController final : public Component {
public:
    static void Reflect(Fields<EndGameController>& f);

    /// How many draws `coverPercent` % of `holes` holes makes: the percentage of the count,
    /// in 32-bit floats, rounded up.
    static int DrawCount(float coverPercent, int holes);

    const std::vector<Ref<EndGameHole>>& holes() const { return _endGameHoles; }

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
    Ref<VirtualCamera> _endCam;  // optional: the shot of the zone, live from the chain's arrival
    std::vector<Ref<EndGameHole>> _endGameHoles;
    RoutineHandle _restWatch;
};
