#pragma once
#include "platform/objects/Component.h"
#include "platform/scenes/Reflection.h"
#include "platform/text/TextLabel.h"

/// Shows two smoothed rates: frames per second and physics steps per second, each an
/// exponential moving average of the step length (weight 0.1 for the newest sample, started
/// from 0) turned into a rate and rounded up. Requests a frame rate of 60 at its creation.
/// A frame of 0 game seconds (time scale 0) is no sample: the average and the text keep their
/// last values instead of dividing by a zero average.
class FpsCounter final : public Component {
public:
    static void Reflect(Fields<FpsCounter>& f);

    Ref<TextLabel> fpsText;       // frame rate
    Ref<TextLabel> fpsTextFixed;  // physics step rate
    float deltaTime = 0.0f;       // smoothed frame time, seconds
    float fixedTime = 0.0f;       // smoothed physics step length, seconds

    /// One sample into an average: average + (sample - average) x 0.1, in 32-bit floats.
    static float Smooth(float average, float sample) { return average + (sample - average) * 0.1f; }
    /// The shown rate of an average step length: ceiling(1 / average).
    static int Rate(float average);

protected:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
};
