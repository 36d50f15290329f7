#pragma once
#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/objects/Transform.h"
#include "platform/scenes/Reflection.h"
#include "platform/tween/Tween.h"

/// The gesture a hint asks for.
enum class Gesture { PressAndHold, LetGo };
template <>
struct EnumNames<Gesture> {
    static constexpr std::pair<const char*, Gesture> names[] = {{"PressAndHold", Gesture::PressAndHold},
                                                                {"LetGo", Gesture::LetGo}};
};

/// The hint's hand acts out the gesture its zone asks for, over and over while the hint shows,
/// in real time (the game stands still while the hint is up). Press and hold: the hand comes
/// down onto the touch mark, which grows under the finger while the hand stays down, then the
/// hand lifts and comes down again. Let go: the hand rests on the mark, springs up off it and
/// the mark vanishes, then both come back. On the hand of a hint, placed resting on the mark
/// (`_touch`).
class HintGesture final : public Component {
public:
    static void Reflect(Fields<HintGesture>& f);
    void ValidateLoaded() const override;

    /// Seconds of one round of the gesture.
    float Period() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Round();
    void PressAndHold();
    void LetGo();
    void Then(Tween last);
    void Pose(bool down);

    Gesture _gesture = Gesture::PressAndHold;
    Ref<Transform> _touch;
    float _lift = 0.8f;  // how far the hand rises off the mark (local units of the hand's parent)
    float _moveSeconds = 0.35f;
    float _holdSeconds = 0.9f;
    float _pauseSeconds = 0.35f;

    glm::vec3 _down{0.0f};        // the hand's local position on the mark
    glm::vec3 _touchScale{1.0f};  // the mark as made
};
