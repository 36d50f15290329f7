/*
 * Turns the elapsed fraction of a blend into the new shot's share, clamping the fraction first. At
 * 0.5, EaseInOut and Linear give 0.5, HardIn 0.125 and HardOut 0.875; Cut gives 1 even at 0.
 */
#include "platform/camera/CameraBlend.h"

#include <cmath>

#include "platform/Math.h"

float CameraBlend::Weight(CameraBlendStyle style, float t) {
    t = Math::Clamp01(t);
    constexpr float halfPi = 1.5707963f;
    switch (style) {
        case CameraBlendStyle::Cut:
            return 1.0f;
        case CameraBlendStyle::EaseInOut:
            return t * t * (3.0f - 2.0f * t);
        case CameraBlendStyle::EaseIn:
            return 1.0f - std::cos(t * halfPi);
        case CameraBlendStyle::EaseOut:
            return std::sin(t * halfPi);
        case CameraBlendStyle::HardIn:
            return t * t * t;
        case CameraBlendStyle::HardOut:
            return 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
        case CameraBlendStyle::Linear:
            return t;
    }
    return t;
}
