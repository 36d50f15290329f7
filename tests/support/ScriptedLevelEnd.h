#pragma once
#include "platform/objects/Component.h"
#include "platform/scenes/Reflection.h"

/// How a scripted level ends.
enum class ScriptedOutcome { ByHold, Win, Lose };
template <>
struct EnumNames<ScriptedOutcome> {
    static constexpr std::pair<const char*, ScriptedOutcome> names[] = {
        {"ByHold", ScriptedOutcome::ByHold}, {"Win", ScriptedOutcome::Win}, {"Lose", ScriptedOutcome::Lose}};
};

/// A stand-in end of a level for test fixtures whose levels cannot yet be won or lost: `_after`
/// seconds of game time after its start, unless the level has ended otherwise, it raises the
/// game-over event, adds `_score` to the screen manager's end score (when above 0), and ends
/// the level: won when `_outcome` says Win, or with ByHold when the pointer was held down at
/// any time since the start; lost otherwise. `_pop` balls of the chain pop on the way, at
/// `_popAt` seconds (a run that lost some).
/// Tests whose fixtures use the component call this, so that the linker keeps its registration.
void UseScriptedLevelEnd();

class ScriptedLevelEnd final : public Component {
public:
    static void Reflect(Fields<ScriptedLevelEnd>& f);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Ended() { _ended = true; }
    float _after = 2.0f;
    ScriptedOutcome _outcome = ScriptedOutcome::ByHold;
    int _score = 0;
    int _pop = 0;
    float _popAt = 0.3f;
    bool _popped = false;
    float _elapsed = 0.0f;
    bool _held = false;
    bool _ended = false;
};
