/*
 * Maps a tween's time fraction to its share of progress, without any stored state. Time is clamped
 * first, then one formula is picked by the ease.
 */
#include "platform/tween/Ease.h"

#include <cmath>

namespace {
constexpr float kPi = 3.14159265f;
}

float Evaluate(Ease ease, float t, float overshoot) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const float c1 = overshoot;
    // One more than the overshoot, so InBack ends at c3 - c1 = 1.
    const float c3 = overshoot + 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            // Both halves give 0.5 at t = 0.5, so the curve has no jump.
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * (1.0f - t) * (1.0f - t) * (1.0f - t);
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return 0.5f * (1.0f - std::cos(t * kPi));
        // The exponential curves reach exactly 0 and 1 at their ends (2^-10 would be left over).
        case Ease::InExpo:
            return t <= 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f || t >= 1.0f) return t;
            return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f) : 1.0f - 0.5f * std::exp2(10.0f - 20.0f * t);
        case Ease::InBack:
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: {
            // u runs from -1 to 0, giving 1 - c3 + c1 = 0 at the start and 1 at the end.
            const float u = t - 1.0f;
            return 1.0f + c3 * u * u * u + c1 * u * u;
        }
        case Ease::InOutBack: {
            const float c2 = overshoot * 1.525f;
            if (t < 0.5f) return 2.0f * t * t * ((c2 + 1.0f) * 2.0f * t - c2);
            // Here u runs from -1 to 0 over the second half; at -1 the result is 0.5 * (-1 + 2) =
            // 0.5, meeting the first half.
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (u * u * ((c2 + 1.0f) * u + c2) + 2.0f);
        }
    }
    // Reached only by a value outside the enumerators, which then acts as linear.
    return t;
}
