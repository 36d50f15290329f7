#pragma once
#include "platform/Math.h"
#include "platform/loop/Routine.h"
#include "platform/objects/Component.h"

class Transform;

namespace MorvGames::InputSystem {

/// Watches the primary pointer (mouse button 0, or the first finger) and publishes a tap and the
/// four swipe directions as flags that hold from one frame's detection to the next, so a
/// component reading them once per frame sees each gesture once. A swipe is a press that has
/// travelled more than 100 pixels from where it began; the press then stops counting as a drag.
/// On top of the flags: swipe-to-move lanes and hold-to-move.
class InputManager final : public Component {
public:
    /// The published input manager: the first one created while none is alive.
    static inline Ref<InputManager> Instance;

    static inline bool Tap = false;
    static inline bool SwipeLeft = false;
    static inline bool SwipeRight = false;
    static inline bool SwipeUp = false;
    static inline bool SwipeDown = false;

    /// Slides `playerPosition` one lane (`unitDistance` world units along x, over `duration`
    /// seconds) per swipe of this frame, at most |leftSwipeLimit| lanes left and
    /// |rightSwipeLimit| lanes right of the starting lane. A swipe during a move is dropped.
    void SwipeToMoveInput(Transform& playerPosition, float unitDistance, float duration, int leftSwipeLimit,
                          int rightSwipeLimit);
    /// The position the object should take for this frame's horizontal drag: its world x moved by
    /// the drag times `xSpeed` times the frame time, clamped to [minX, maxX]. Moves nothing.
    glm::vec3 HoldToMoveHorizontalInput(const Transform& playerTransform, float minX, float maxX, float xSpeed);

    /// True while a lane move runs.
    bool isMoving = false;
    /// The current lane relative to the starting one (+1 per move right, -1 per move left).
    int swipeCount() const { return swipeCount_; }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void DetectSwipe();
    void Reset();
    Routine MoveHorizontalRoutine(Ref<Transform> playerTransform, float totalDuration, glm::vec3 direction);

    bool isDragging = false;
    glm::vec2 startTouch{0.0f};
    glm::vec2 swipeDelta{0.0f};
    int swipeCount_ = 0;
    float _lastTouchedX = 0.0f;
};

}  // namespace MorvGames::InputSystem
