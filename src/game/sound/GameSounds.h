#pragma once
#include "platform/audio/Audio.h"
#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/scenes/Reflection.h"

/// The level's sound: listens to the game's events (a ball's death pops, a gate chimes, a ball
/// spent in a peg board's hole clunks, the level's win and loss) and keeps the chain's rolling
/// loop going, louder and higher the faster the chain runs, silent once play has stopped or
/// when the scene has no chain. Scene pieces sound their own contacts with SoundOnContact.
/// One plays at a time: a second one enabled while another plays stays silent.
class GameSounds final : public Component {
public:
    static void Reflect(Fields<GameSounds>& f);
    void ValidateLoaded() const override;

    /// The one that plays (empty: none).
    static inline Ref<GameSounds> playing;

    /// The rolling loop's voice (0 while it does not play).
    VoiceId rollVoice() const { return _rollVoice; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnBallDeath(GameObject& ball);
    void OnEndGameDeath(GameObject& ball);
    void OnBallAugment(int amount);
    void OnWin();
    void OnLose();
    void StopRoll();

    float _rollGain = 0.35f;  // loop level at full speed
    float _rollMinPitch = 0.7f;
    float _rollMaxPitch = 1.6f;
    VoiceId _rollVoice = 0;
    bool _levelOver = false;
};
