/*
 * Compares each easing curve with its formula at the start, the middle and the end, and beyond
 * both ends, where the time is clamped. A second test looks at the shape of the back curves, which
 * leave the range from 0 to 1 on purpose.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/Ease.h"

namespace {
// The middle value tells the variants apart: an out curve is the in curve mirrored, so InQuad has
// 0.25 and OutQuad 1 - 0.25 = 0.75, while in-out curves cross at 0.5.
struct EaseCase {
    Ease ease;
    float atHalf;  // the curve's formula evaluated at t = 0.5
};
// At 0.5: quadratic 0.5^2, cubic 0.5^3, sine 1 - cos(pi/4), expo 2^-5, back (s + 1) 0.5^3 - s 0.5^2.
const EaseCase kEases[] = {
    {Ease::Linear, 0.5f},        {Ease::InQuad, 0.25f},       {Ease::OutQuad, 0.75f},      {Ease::InOutQuad, 0.5f},
    {Ease::InCubic, 0.125f},     {Ease::OutCubic, 0.875f},    {Ease::InOutCubic, 0.5f},    {Ease::InSine, 0.2928932f},
    {Ease::OutSine, 0.7071068f}, {Ease::InOutSine, 0.5f},     {Ease::InExpo, 0.03125f},    {Ease::OutExpo, 0.96875f},
    {Ease::InOutExpo, 0.5f},     {Ease::InBack, -0.0876975f}, {Ease::OutBack, 1.0876975f}, {Ease::InOutBack, 0.5f},
};
}  // namespace

TEST(Ease, EachCurveStartsAtZeroEndsAtOneAndFollowsItsFormulaAtHalf) {
    for (const EaseCase& c : kEases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        // Exactly zero is more than the bare expo formula gives: 2^(10(t - 1)) is still about
        // 0.001 at t = 0.
        EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_NEAR(Evaluate(c.ease, 1.0f), 1.0f, 1e-6f);
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.atHalf, 1e-5f);
        EXPECT_EQ(Evaluate(c.ease, -0.5f), Evaluate(c.ease, 0.0f)) << "t is clamped to 0..1";
        EXPECT_EQ(Evaluate(c.ease, 1.5f), Evaluate(c.ease, 1.0f));
    }
}

TEST(Ease, OutBackOvershootsTheEndAndTheOvershootIsSettable) {
    float peak = 0.0f, peakAt = 0.0f;
    // Samples in steps of 0.001 to find the peak, which the formula puts near t = 0.58.
    for (int i = 0; i <= 1000; ++i) {
        const float t = static_cast<float>(i) / 1000.0f;
        if (Evaluate(Ease::OutBack, t) > peak) peak = Evaluate(Ease::OutBack, t), peakAt = t;
    }
    EXPECT_NEAR(peak, 1.1f, 1e-3f) << "the usual overshoot 1.70158 peaks about 10 % past the end";
    EXPECT_GT(peakAt, 0.5f);
    EXPECT_LT(peakAt, 0.7f);
    EXPECT_LT(Evaluate(Ease::InBack, 0.3f), 0.0f) << "in-back first dips below the start";
    EXPECT_NEAR(Evaluate(Ease::OutBack, 0.5f, 0.0f), Evaluate(Ease::OutCubic, 0.5f), 1e-6f)
        << "with no overshoot out-back is the cubic ease-out";
}
