#pragma once
#include "endzone/HoleCount.h"
#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Object.h"
#include "platform/scenes/Reflection.h"
#include "platform/text/TextLabel.h"

/// A score hole of the end zone: a trigger, a lid, a label and, if given, a count of the balls
/// caught. Every ball that enters pops and
/// adds the hole's score, whether the lid is on or not (the lid keeps balls out physically).
class EndGameHole final : public Component {
public:
    static void Reflect(Fields<EndGameHole>& f);

    /// Takes the lid off and shows the score label.
    void RemoveCover();
    /// Whether the lid is off.
    bool isOpen() const;
    /// Balls caught so far.
    int caught() const { return _count.count(); }

    /// Score one ball adds; drawn from 10..149 at creation.
    int scorePerBall = 0;

protected:
    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void ValidateLoaded() const override;

private:
    Ref<GameObject> _cover;
    Ref<TextLabel> scoreText;
    Ref<TextLabel> _countText;  // optional: the count of balls caught, popping at each
    HoleCount _count;
};
