/*
 * Turns game events into one-shot cues and the chain's motion into a looping voice. Enabling
 * claims the shared `playing` slot and subscribes the handlers; disabling undoes both and stops
 * the loop. In between, Update decides each frame whether the loop is heard and derives its gain
 * and pitch from the chain's speed. A win or loss sets `_levelOver`, which is not cleared here, so
 * the loop does not start again on this component.
 */
#include "sound/GameSounds.h"

#include <algorithm>

#include "chain/GameController.h"
#include "flow/EventManager.h"
#include "platform/loop/Pause.h"
#include "sound/SoundCues.h"

BALLCHAIN_COMPONENT(GameSounds);

void GameSounds::Reflect(Fields<GameSounds>& f) {
    f.Field("_rollGain", &GameSounds::_rollGain)
        .Field("_rollMinPitch", &GameSounds::_rollMinPitch)
        .Field("_rollMaxPitch", &GameSounds::_rollMaxPitch);
}

void GameSounds::ValidateLoaded() const {
    // The ranges are tested as a negated "inside", so NaN, which fails each comparison, is refused
    // too.
    if (!(_rollGain >= 0.0f && _rollGain <= 4.0f)) throw FieldError("_rollGain", "must be a level from 0 to 4");
    if (!(_rollMinPitch >= 0.05f && _rollMinPitch <= 8.0f))
        throw FieldError("_rollMinPitch", "must be a playback rate from 0.05 to 8");
    if (!(_rollMaxPitch >= _rollMinPitch && _rollMaxPitch <= 8.0f))
        throw FieldError("_rollMaxPitch", "must be a playback rate from _rollMinPitch to 8");
}

void GameSounds::Awake() {
    // Reads the stored mute choice before anything of this scene sounds.
    SoundCues::muted();
}

void GameSounds::OnEnable() {
    // Leaving before the subscriptions keeps each event from sounding twice.
    if (playing) return;
    playing = this;
    EventManager::OnBallDeath.Add<&GameSounds::OnBallDeath>(this);
    EventManager::OnEndGameDeath.Add<&GameSounds::OnEndGameDeath>(this);
    EventManager::OnBallAugment.Add<&GameSounds::OnBallAugment>(this);
    EventManager::OnWin.Add<&GameSounds::OnWin>(this);
    EventManager::OnLose.Add<&GameSounds::OnLose>(this);
}

void GameSounds::OnDisable() {
    // An instance that never claimed the slot has nothing to unsubscribe and must not clear the
    // holder's claim.
    if (playing.get() != this) return;
    playing = nullptr;
    EventManager::OnBallDeath.Remove<&GameSounds::OnBallDeath>(this);
    EventManager::OnEndGameDeath.Remove<&GameSounds::OnEndGameDeath>(this);
    EventManager::OnBallAugment.Remove<&GameSounds::OnBallAugment>(this);
    EventManager::OnWin.Remove<&GameSounds::OnWin>(this);
    EventManager::OnLose.Remove<&GameSounds::OnLose>(this);
    StopRoll();
}

void GameSounds::OnBallDeath(GameObject&) { SoundCues::Play(Cue::Pop); }
void GameSounds::OnEndGameDeath(GameObject&) { SoundCues::Play(Cue::Hole); }
void GameSounds::OnBallAugment(int) { SoundCues::Play(Cue::Gate); }

void GameSounds::OnWin() {
    _levelOver = true;
    StopRoll();
    SoundCues::Play(Cue::Win);
}

void GameSounds::OnLose() {
    _levelOver = true;
    StopRoll();
    SoundCues::Play(Cue::Lose);
}

void GameSounds::StopRoll() {
    Audio::Stop(_rollVoice);
    // Zero makes Update start a fresh loop instead of adjusting a stopped voice, for instance
    // after a disable and enable.
    _rollVoice = 0;
}

void GameSounds::Update() {
    if (playing.get() != this) return;
    const GameController* chain = GameController::instance.get();
    const bool rolling = chain && !_levelOver && !chain->inputOpen && !chain->isGameOver &&
                         !chain->activeBalls().empty() && Pause::TimeScale() > 0.0f;
    if (!rolling) {
        // Faded rather than cut; the voice stays for the next stretch of rolling.
        if (_rollVoice) Audio::Set(_rollVoice, 0.0f, _rollMinPitch);
        return;
    }
    // The gain curve below peaks at speed 1 and would fall again beyond it, so the clamp matters.
    const float speed = std::clamp(chain->normalizedSpeed, 0.0f, 1.0f);
    // Barely there at a crawl, full at top speed.
    const float gain = _rollGain * speed * (2.0f - speed);
    // At speed 0.5 the defaults give gain 0.35 * 0.5 * 1.5 = 0.2625 and pitch 0.7 + 0.9 * 0.5 =
    // 1.15.
    const float pitch = _rollMinPitch + (_rollMaxPitch - _rollMinPitch) * speed;
    if (!_rollVoice) {
        // No voice is started just to be silent; one that already exists is kept and set to zero
        // gain below.
        if (gain <= 0.0f) return;
        SoundCues::muted();  // the stored choice applies before the first sound
        _rollVoice = Audio::PlayLoop(SoundBank::Id(Cue::Roll), gain, pitch);
    } else {
        Audio::Set(_rollVoice, gain, pitch);
    }
}
