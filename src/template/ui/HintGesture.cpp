/*
 * Loops a hand and touch mark animation that shows either pressing and holding or letting go.
 * Awake records the resting pose and OnEnable starts a round. A round sets its opening pose,
 * queues delayed tweens and hands the last one to Then, which starts the next round on completion.
 * OnDisable stops the cycle.
 */
#include "ui/HintGesture.h"

#include <cmath>

BALLCHAIN_COMPONENT(HintGesture);

void HintGesture::Reflect(Fields<HintGesture>& f) {
    f.Field("_gesture", &HintGesture::_gesture)
        .Field("_touch", &HintGesture::_touch)
        .Field("_lift", &HintGesture::_lift)
        .Field("_moveSeconds", &HintGesture::_moveSeconds)
        .Field("_holdSeconds", &HintGesture::_holdSeconds)
        .Field("_pauseSeconds", &HintGesture::_pauseSeconds);
}

void HintGesture::ValidateLoaded() const {
    if (!_touch) throw FieldError("_touch", "must name the touch mark under the hand");
    if (!std::isfinite(_lift) || _lift <= 0.0f) throw FieldError("_lift", "must be a distance above 0");
    for (auto [name, seconds] :
         {std::pair{"_moveSeconds", _moveSeconds}, {"_holdSeconds", _holdSeconds}, {"_pauseSeconds", _pauseSeconds}})
        if (!std::isfinite(seconds) || seconds < 0.0f) throw FieldError(name, "must be 0 or more seconds");
    // A round starts the next one when it completes, so a round of no length would restart without
    // time passing.
    if (_moveSeconds + _holdSeconds + _pauseSeconds <= 0.0f)
        throw FieldError("_holdSeconds", "a round of the gesture must take some time");
}

// Both gestures have this length, as their last tween ends at this time.
float HintGesture::Period() const { return 2.0f * _moveSeconds + _holdSeconds + _pauseSeconds; }

// The hand is made resting on the mark.
void HintGesture::Awake() {
    // Every pose is computed from these two values, so they must be taken before the first Pose
    // moves the hand or scales the mark.
    _down = transform().localPosition();
    _touchScale = _touch->localScale();
}

void HintGesture::OnEnable() { Round(); }

void HintGesture::OnDisable() {
    // The tweens are stopped before the pose is set, or a running one could change it again. The
    // mark may already be gone here, hence the check.
    Tween::Kill(transform());
    if (Transform* touch = _touch.get()) Tween::Kill(*touch);
    Pose(_gesture == Gesture::LetGo);
}

void HintGesture::Pose(bool down) {
    transform().setLocalPosition(down ? _down : _down + glm::vec3(0.0f, _lift, 0.0f));
    if (Transform* touch = _touch.get()) touch->setLocalScale(down ? _touchScale : _touchScale * 0.6f);
}

void HintGesture::Round() {
    if (_gesture == Gesture::PressAndHold)
        PressAndHold();
    else
        LetGo();
}

// The tween passed in must be the one that ends last, or the next round would begin while others
// still run.
void HintGesture::Then(Tween last) {
    last.OnComplete([this] { Round(); });
}

// Lifted; down onto the mark; the mark spreads while the finger stays; up again.
void HintGesture::PressAndHold() {
    Transform& hand = transform();
    Transform& touch = *_touch;
    Pose(false);
    const glm::vec3 up = _down + glm::vec3(0.0f, _lift, 0.0f);
    // Unscaled time keeps the hint moving while the time scale is 0.
    Tween::MoveLocal(hand, _down, _moveSeconds).SetEase(Ease::InQuad).SetUnscaled().SetLink(*this);
    Tween::Scale(touch, _touchScale * 1.25f, _holdSeconds)
        .SetDelay(_moveSeconds)
        .SetEase(Ease::OutQuad)
        .SetUnscaled()
        .SetLink(*this);
    Tween::MoveLocal(hand, up, _moveSeconds)
        .SetDelay(_moveSeconds + _holdSeconds)
        .SetEase(Ease::OutQuad)
        .SetUnscaled()
        .SetLink(*this);
    Then(Tween::Scale(touch, _touchScale * 0.6f, _pauseSeconds)
             .SetDelay(2.0f * _moveSeconds + _holdSeconds)
             .SetUnscaled()
             .SetLink(*this));
}

// On the mark; a moment of holding; the hand springs up and the mark vanishes; back down.
void HintGesture::LetGo() {
    Transform& hand = transform();
    Transform& touch = *_touch;
    Pose(true);
    const glm::vec3 up = _down + glm::vec3(0.0f, _lift, 0.0f);
    Tween::MoveLocal(hand, up, _moveSeconds).SetDelay(_holdSeconds).SetEase(Ease::OutBack).SetUnscaled().SetLink(*this);
    Tween::Scale(touch, glm::vec3(0.0f), _moveSeconds)
        .SetDelay(_holdSeconds)
        .SetEase(Ease::InQuad)
        .SetUnscaled()
        .SetLink(*this);
    // With 0.5 s moves, a 1 s hold and a 0.5 s pause, the hand leaves at 1 s, is up at 1.5 s,
    // starts back at 2 s and lands at 2.5 s.
    const float back = _holdSeconds + _moveSeconds + _pauseSeconds;
    Tween::Scale(touch, _touchScale, _moveSeconds).SetDelay(back).SetEase(Ease::InQuad).SetUnscaled().SetLink(*this);
    Then(Tween::MoveLocal(hand, _down, _moveSeconds)
             .SetDelay(back)
             .SetEase(Ease::InOutQuad)
             .SetUnscaled()
             .SetLink(*this));
}
