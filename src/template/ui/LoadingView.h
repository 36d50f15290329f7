#pragma once
#include "platform/objects/Component.h"
#include "platform/objects/Transform.h"
#include "platform/scenes/Reflection.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/Slider.h"

/// The loading canvas's display: a bar and a percentage that show the scene flow's progress in
/// loading the level (at least a share that grows with the time spent loading, since the
/// load's own progress is seldom seen), and a row of balls that bounce one after the other.
class LoadingView final : public Component {
public:
    static void Reflect(Fields<LoadingView>& f);

protected:
    void Update() override;

private:
    Ref<Slider> _bar;
    Ref<TextLabel> _label;
    Ref<Transform> _balls;
    float _bounceHeight = 46.0f;  // canvas units
    float _bouncesPerSecond = 1.6f;
    float _creepTime = 0.35f;  // seconds for the creeping share to reach 63% of its 90%
    float _shown = 0.0f;
    int _shownPercent = -1;
    double _clock = 0.0;
};
