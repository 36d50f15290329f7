#pragma once
#include <utility>

/// Easing curves: the share of the way from start to end after fraction t (0..1) of a tween or
/// a camera blend. Every curve gives 0 at t = 0 and 1 at t = 1; the Back curves overshoot
/// (InBack dips below 0 first, OutBack passes 1 and settles back on it).
///
/// "Ease-in" starts slowly and arrives at speed; "ease-out" leaves at speed and settles slowly.
/// The plain ease-in and ease-out of this engine are the quadratic ones (InQuad, OutQuad); the
/// tween layer's default ease is OutQuad.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
};

/// The usual overshoot of the Back curves: OutBack then peaks about 10 % past the end value.
inline constexpr float kDefaultOvershoot = 1.70158f;

/// The curve `ease` at `t`, with t clamped to 0..1. `overshoot` is read by the Back curves only.
float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot);

/// Ease names in data files are the enumerator names ("OutBack").
template <class E>
struct EnumNames;
template <>
struct EnumNames<Ease> {
    static constexpr std::pair<const char*, Ease> names[] = {
        {"Linear", Ease::Linear},         {"InQuad", Ease::InQuad},   {"OutQuad", Ease::OutQuad},
        {"InOutQuad", Ease::InOutQuad},   {"InCubic", Ease::InCubic}, {"OutCubic", Ease::OutCubic},
        {"InOutCubic", Ease::InOutCubic}, {"InSine", Ease::InSine},   {"OutSine", Ease::OutSine},
        {"InOutSine", Ease::InOutSine},   {"InExpo", Ease::InExpo},   {"OutExpo", Ease::OutExpo},
        {"InOutExpo", Ease::InOutExpo},   {"InBack", Ease::InBack},   {"OutBack", Ease::OutBack},
        {"InOutBack", Ease::InOutBack}};
};
