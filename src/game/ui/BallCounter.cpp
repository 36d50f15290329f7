#include "ui/BallCounter.h"

#include <string>

#include "chain/GameController.h"
#include "flow/EventManager.h"
#include "ui/HapticManager.h"

BALLCHAIN_COMPONENT(BallCounter);

namespace {
// The pop beside the count: it rises this far (canvas units) while it shows.
constexpr float kPopRise = 70.0f;
constexpr const char* kMinus = "\u2212";
}  // namespace

void BallCounter::Reflect(Fields<BallCounter>& f) {
    f.Field("_display", &BallCounter::_display)
        .Field("_shakeTarget", &BallCounter::_shakeTarget)
        .Field("_countText", &BallCounter::_countText)
        .Field("_changeText", &BallCounter::_changeText)
        .Field("_background", &BallCounter::_background)
        .Field("_warningCount", &BallCounter::_warningCount)
        .Field("_countColor", &BallCounter::_countColor)
        .Field("_warningColor", &BallCounter::_warningColor)
        .Field("_backgroundColor", &BallCounter::_backgroundColor)
        .Field("_warningBackgroundColor", &BallCounter::_warningBackgroundColor)
        .Field("_lossColor", &BallCounter::_lossColor)
        .Field("_gainColor", &BallCounter::_gainColor)
        .Field("_shakeDistance", &BallCounter::_shakeDistance);
}

void BallCounter::ValidateLoaded() const {
    if (!_display) throw FieldError("_display", "must name the counter's visible part");
    if (!_shakeTarget) throw FieldError("_shakeTarget", "must name what shakes on a loss");
    if (!_countText) throw FieldError("_countText", "must name the label of the count");
    if (!_changeText) throw FieldError("_changeText", "must name the label of the -1 and +N pops");
    if (_warningCount < 0) throw FieldError("_warningCount", "must be 0 or more");
}

float BallCounter::KeptShare() const {
    const int reached = _kept >= 0 ? _kept : (_shown > 0 ? _shown : 0);
    const int all = reached + _lost;
    return all > 0 ? static_cast<float>(reached) / static_cast<float>(all) : 0.0f;
}

void BallCounter::Awake() { instance = this; }
void BallCounter::OnEnable() { SetEvents(true); }
void BallCounter::OnDisable() { SetEvents(false); }

void BallCounter::SetEvents(bool enable) {
    if (enable) {
        EventManager::OnGameOver.Add<&BallCounter::GameOver>(this);
        EventManager::OnWin.Add<&BallCounter::GameOver>(this);
        EventManager::OnLose.Add<&BallCounter::GameOver>(this);
        EventManager::OnBallAugment.Add<&BallCounter::Gained>(this);
    } else {
        EventManager::OnGameOver.Remove<&BallCounter::GameOver>(this);
        EventManager::OnWin.Remove<&BallCounter::GameOver>(this);
        EventManager::OnLose.Remove<&BallCounter::GameOver>(this);
        EventManager::OnBallAugment.Remove<&BallCounter::Gained>(this);
    }
}

namespace {
int LiveBalls() {
    const GameController* chain = GameController::instance.get();
    return chain ? static_cast<int>(chain->activeBalls().size()) : -1;
}
}  // namespace

// The chain's list is the truth: deaths are announced more than once for some balls (a
// released ball that then drops below the track), and the controller may hear of a death after
// or before this counter would; the count of its list is neither.
void BallCounter::Update() {
    if (_over) return;
    const int live = LiveBalls();
    if (live < 0) return;
    if (_shown >= 0 && live < _shown) Lost(_shown - live);
    if (live != _shown) Show(live);
}

// The end zone, or the end of the level without it (a chain that ran empty): the panel that
// comes next takes the counter's place.
void BallCounter::GameOver() {
    if (_over) return;
    const int live = LiveBalls();
    if (live >= 0) {
        if (_shown >= 0 && live < _shown) _lost += _shown - live;
        _shown = live;
    }
    _kept = _shown < 0 ? 0 : _shown;
    _over = true;
    _display->SetActive(false);
}

void BallCounter::Gained(int amount) {
    if (_over) return;
    PopChange("+" + std::to_string(amount), _gainColor);
}

void BallCounter::Lost(int count) {
    _lost += count;
    PopChange(kMinus + std::to_string(count), _lossColor);
    _shake.Kill(true);  // a shake still running would be the next one's start
    _shake = Tween::PunchPosition(*_shakeTarget, glm::vec3(_shakeDistance, 0.0f, 0.0f), 0.35f, 8, 1.0f);
    if (HapticManager* haptics = HapticManager::instance.get()) haptics->BallsLost(count);
}

void BallCounter::Show(int count) {
    _shown = count;
    _countText->setText(std::to_string(count));
    const bool warn = count <= _warningCount;
    _countText->setColor(warn ? _warningColor : _countColor);
    if (Image* background = _background.get()) background->setColor(warn ? _warningBackgroundColor : _backgroundColor);
}

void BallCounter::PopChange(const std::string& text, const Color& color) {
    TextLabel& label = *_changeText;
    Transform& t = label.transform();
    // An earlier pop lands first, so this one rises from the label's place, not from above it.
    Tween::Kill(t, true);
    Tween::Kill(label);
    label.setText(text);
    Color c = color;
    c.a = 1.0f;
    label.setColor(c);
    Tween::MoveY(t, t.position().y - kPopRise * t.lossyScale().y, 0.6f).From().SetEase(Ease::OutQuad);
    Tween::Fade(label, 0.0f, 0.35f).SetDelay(0.55f);
    Tween::PunchScale(t, glm::vec3(0.35f), 0.3f, 4, 0.5f);
}
