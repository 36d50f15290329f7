#pragma once
#include <cstdint>
#include <functional>

#include "platform/Math.h"
#include "platform/tween/Ease.h"

class Object;
class Transform;
class Material;
class Graphic;

/// Tweens: a value of one target object eased from where it is to an end value over a
/// duration of game time. The engine advances every live tween once per frame, after the
/// routines (frame step 7); nothing moves while the time scale is 0 but the unscaled ones (SetUnscaled). A tween reads
/// its start value when it begins (after its delay) and writes its target every frame until it ends; in its first frame
/// it writes the start value, so a 0-second tween lands in the frame it was made. A tween whose target (or linked
/// owner) is destroyed ends silently, without its completion callback. Tweens live in a pool: once it has grown to the
/// number of tweens alive at once, starting, advancing and ending them allocates nothing (a completion callback too
/// large for std::function's own buffer allocates once, when it is set).
///
///     Tween::Scale(transform(), 0.0f, 1.0f).SetEase(Ease::OutBack).OnComplete([this] { ... });
///     Tween::MoveX(panel, panel.position().x + 400, 1.0f).From().SetEase(Ease::OutExpo);
///     Tween::Fade(image, 1.0f, 1.0f).SetDelay(1.0f);
///
/// The target of a tween is exactly the object it was started on: a label's fade targets the
/// label (a Graphic), its slide targets the label's transform, and IsTweening and Kill tell
/// the two apart.
///
/// A Tween value is a handle: copying it is cheap, and it reads as inactive once its tween has
/// ended or been killed; calls on an inactive handle do nothing.
class Tween {
public:
    /// The ease of a tween that is given none.
    static constexpr Ease kDefaultEase = Ease::OutQuad;

    /// World x (or y) position of `target` to `end`, the other axes left free.
    static Tween MoveX(Transform& target, float end, float duration);
    static Tween MoveY(Transform& target, float end, float duration);
    /// Local position of `target` to `end`.
    static Tween MoveLocal(Transform& target, const glm::vec3& end, float duration);
    /// Local scale of `target` to (end, end, end) or to `end`.
    static Tween Scale(Transform& target, float end, float duration);
    static Tween Scale(Transform& target, const glm::vec3& end, float duration);
    /// Shakes the local scale of `target` about its scale at the start: out towards
    /// start + `punch` and back, `vibrato` half-swings (at least 1) with shrinking amplitude,
    /// the swings past the start scaled by `elasticity` (0..1: 0 never goes below the start,
    /// 1 swings as far back as forth); ends exactly on the start scale. Ignores the ease.
    static Tween PunchScale(Transform& target, const glm::vec3& punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
    /// Shakes the local position of `target` about its position at the start, as PunchScale
    /// shakes a scale: out towards start + `punch` and back, ending exactly where it started.
    /// A second shake of the same target started before the first ends would start from a
    /// shaken position: end the first (Kill(true)) before.
    static Tween PunchPosition(Transform& target, const glm::vec3& punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f);
    /// Main colour ("_Color") of `target` to `end`.
    static Tween MaterialColor(Material& target, const Color& end, float duration);
    /// Alpha of an image or a text label to `end`.
    static Tween Fade(Graphic& target, float end, float duration);

    /// The curve; `overshoot` is read by the Back curves.
    Tween SetEase(Ease ease, float overshoot = kDefaultOvershoot) const;
    /// Waits `seconds` of game time before beginning; the start value is read when it begins.
    Tween SetDelay(float seconds) const;
    /// Called once, when the tween reaches its end (not when killed without completing, nor
    /// when its target is destroyed). A callback that throws is logged; the others still run.
    Tween OnComplete(std::function<void()> callback) const;
    /// The "from" form: the end value given becomes the start. The target jumps to it at once
    /// and the tween runs back to the value the target had at this call. Call it before the
    /// tween's first frame; punch tweens ignore it.
    Tween From() const;
    /// Runs in real time: the delay and the run go on while the time scale is 0 (a hint that
    /// animates while the game stands still for it), but not while the game is paused.
    Tween SetUnscaled() const;
    /// Ends the tween silently as soon as `owner` is destroyed (a component whose operation
    /// the completion callback calls).
    Tween SetLink(const Object& owner) const;

    /// Whether this tween is still alive (waiting out its delay or running).
    bool IsActive() const;
    /// Ends this tween. Without `complete` the target keeps its current value and no callback
    /// runs; with it the target takes the end value and the completion callback runs.
    void Kill(bool complete = false) const;

    /// Whether a live tween (running or in its delay) was started on exactly `target`.
    static bool IsTweening(const Object& target);
    /// Ends every tween started on exactly `target`, as Kill(complete) does; returns how many.
    static int Kill(const Object& target, bool complete = false);
    /// Ends every tween silently (engine reset).
    static void KillAll();
    /// Live tweens.
    static int ActiveCount();

    /// Advances every live tween by `dt` game seconds (`unscaledDt` real seconds for the
    /// unscaled ones); the engine calls it once per frame. Tweens started while it runs (in
    /// completion callbacks) begin in the next call. The one-argument form advances both by `dt`.
    static void Advance(float dt);
    static void Advance(float dt, float unscaledDt);

    Tween() = default;

private:
    Tween(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}
    friend struct TweenPool;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;  // 0: never a live tween
};
