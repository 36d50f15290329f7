#pragma once
#include "platform/Math.h"
#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Object.h"
#include "platform/scenes/Reflection.h"
#include "platform/text/TextLabel.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"

/// The ball counter of the heads-up display: the chain's live balls, read from the chain
/// controller every frame. A loss during play pops "−1" (or "−3" for three at once) beside the
/// count, shakes the counter and asks the haptics manager for a vibration; a gate pops "+N"
/// (its amount) as it fires, and the count then climbs as its balls arrive. At `_warningCount`
/// balls or fewer the counter turns to its warning colour. When the chain reaches the end zone
/// (or the level ends without it) the counter keeps the tally of the run (the balls that made
/// it and the balls lost on the way, which the win panel's stars are made from) and hides.
class BallCounter final : public Component {
public:
    static void Reflect(Fields<BallCounter>& f);
    void ValidateLoaded() const override;
    /// The published counter of the current scene (empty once its scene is unloaded).
    static inline Ref<BallCounter> instance;

    /// The count on show.
    int shown() const { return _shown; }
    /// Balls lost before the end zone.
    int lost() const { return _lost; }
    /// Balls that reached the end zone; -1 before it.
    int kept() const { return _kept; }
    /// The share of the chain's balls that reached the end zone: kept / (kept + lost), 0..1;
    /// the share still on the chain before the end zone, 0 for a chain that never had a ball.
    float KeptShare() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void SetEvents(bool enable);
    void GameOver();
    void Gained(int amount);
    void Lost(int count);
    void Show(int count);
    void PopChange(const std::string& text, const Color& color);

    Ref<GameObject> _display;     // what hides at the end zone
    Ref<Transform> _shakeTarget;  // what shakes on a loss
    Ref<TextLabel> _countText;
    Ref<TextLabel> _changeText;  // the "−1" and "+N" pops
    Ref<Image> _background;      // optional: takes the warning colour too
    int _warningCount = 3;
    Color _countColor{0.18f, 0.14f, 0.40f, 1.0f};
    Color _warningColor{0.93f, 0.23f, 0.27f, 1.0f};
    Color _backgroundColor = Color::White();
    Color _warningBackgroundColor{1.0f, 0.86f, 0.86f, 1.0f};
    Color _lossColor{0.93f, 0.23f, 0.27f, 1.0f};
    Color _gainColor{0.13f, 0.69f, 0.40f, 1.0f};
    float _shakeDistance = 18.0f;  // canvas units

    int _shown = -1;  // -1: no count read yet
    int _lost = 0;
    int _kept = -1;
    bool _over = false;
    Tween _shake;
};
