#pragma once
#include <vector>

#include "platform/Math.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/loop/Routine.h"
#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Object.h"
#include "platform/scenes/Reflection.h"

/// The peg-board end zone, on the board's root. At creation it lays out the triangle of sticks
/// (while the board is unrotated, then turns them with it). When the chain controller's object
/// enters its trigger it runs the end sequence: two camera changes, then a timer after which
/// the level is won if nothing has ended it. Meanwhile a ball that comes to rest on the board
/// (BallRest) is spent as if it had dropped into a hole, without a score.
class EndGamePlinko final : public Component {
public:
    static void Reflect(Fields<EndGamePlinko>& f);

    /// Stops the timer's win.
    void EndGameCheck() { isGameAlreadyOver = true; }

protected:
    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void ValidateLoaded() const override;

private:
    std::vector<glm::vec3> CreatePositions(int range) const;
    Routine EndGameTimer();
    Routine SpendBallsAtRest();

    int _range = 0;
    Ref<GameObject> _stickTemplate;
    glm::vec3 _offset{0.0f};
    glm::quat _cachedRot{1, 0, 0, 0};
    Ref<VirtualCamera> _transitionCam;
    Ref<VirtualCamera> _endCam;
    Ref<CameraBrain> _vantageBrain;
    float _endGameTimer = 15.0f;
    bool isGameAlreadyOver = false;
    RoutineHandle _restWatch;
};
