/*
 * Feeds frame and physics step lengths into running averages and writes each resulting rate to its
 * label.
 */
#include "ui/FpsCounter.h"

#include <cmath>
#include <string>

#include "platform/loop/Application.h"
#include "platform/loop/Time.h"

BALLCHAIN_COMPONENT(FpsCounter);

void FpsCounter::Reflect(Fields<FpsCounter>& f) {
    f.Field("fpsText", &FpsCounter::fpsText).Field("fpsTextFixed", &FpsCounter::fpsTextFixed);
}

// The average must be above 0. A step of 0.016 s gives 62.5, shown as 63.
int FpsCounter::Rate(float average) {
    const float rate = 1.0f / average;  // a 32-bit quotient
    return static_cast<int>(std::ceil(rate));
}

void FpsCounter::Awake() { Application::setTargetFrameRate(60); }

void FpsCounter::Update() {
    const float frame = Time::deltaTime();
    // Written as a negated test so that NaN is skipped too.
    if (!(frame > 0.0f)) return;
    deltaTime = Smooth(deltaTime, frame);
    fpsText->setText(std::to_string(Rate(deltaTime)));
}

void FpsCounter::FixedUpdate() {
    fixedTime = Smooth(fixedTime, Time::fixedDeltaTime());
    fpsTextFixed->setText(std::to_string(Rate(fixedTime)));
}
