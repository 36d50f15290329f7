/*
 * Turns the ball counter's tally into the win panel's words and stars each time the panel is
 * enabled. OnEnable takes the stars from the kept share and the texts from the ball counts;
 * FillStars then reads _stars, so it must run last.
 */
#include "ui/WinPanel.h"

#include <algorithm>
#include <cmath>

#include "flow/PreferenceManager.h"
#include "platform/tween/Tween.h"
#include "ui/BallCounter.h"

BALLCHAIN_COMPONENT(WinPanel);

void WinPanel::Reflect(Fields<WinPanel>& f) {
    f.Field("_title", &WinPanel::_title)
        .Field("_message", &WinPanel::_message)
        .Field("_detail", &WinPanel::_detail)
        .Field("_starFills", &WinPanel::_starFills)
        .Field("_twoStars", &WinPanel::_twoStars)
        .Field("_threeStars", &WinPanel::_threeStars)
        .Field("_firstStarDelay", &WinPanel::_firstStarDelay)
        .Field("_starInterval", &WinPanel::_starInterval);
}

void WinPanel::ValidateLoaded() const {
    if (!_title) throw FieldError("_title", "must name the ribbon's label");
    if (!_message) throw FieldError("_message", "must name the message label");
    if (!_detail) throw FieldError("_detail", "must name the detail label");
    if (_starFills.size() != 3) throw FieldError("_starFills", "must name the fills of the three stars");
    for (const Ref<Transform>& fill : _starFills)
        if (!fill) throw FieldError("_starFills", "names a star fill that does not exist");
    const bool ordered = std::isfinite(_twoStars) && std::isfinite(_threeStars) && 0.0f <= _twoStars &&
                         _twoStars <= _threeStars && _threeStars <= 1.0f;
    if (!ordered) throw FieldError("_threeStars", "the shares must rise: 0 <= _twoStars <= _threeStars <= 1");
    // Written as negated comparisons so that NaN, which fails every comparison, is rejected too.
    if (!(_firstStarDelay >= 0.0f) || !(_starInterval >= 0.0f))
        throw FieldError("_starInterval", "star delays must be 0 or more seconds");
}

// Tested from the top, so a share equal to a threshold earns the higher rating. With 0.4 and 0.65,
// 5 of 11 balls is about 0.45 and gives two stars.
int WinPanel::StarsFor(float keptShare, float twoStars, float threeStars) {
    if (keptShare >= threeStars) return 3;
    if (keptShare >= twoStars) return 2;
    return 1;
}

namespace {
const char* MessageFor(int stars, bool everyBall) {
    if (everyBall) return "Flawless!";
    if (stars == 3) return "Great run!";
    if (stars == 2) return "Nice run!";
    return "You made it!";
}

std::string DetailFor(int kept, int all) {
    if (all <= 0) return "";
    if (kept == all) return "All " + std::to_string(all) + " balls made it";
    return std::to_string(kept) + " of " + std::to_string(all) + (all == 1 ? " ball" : " balls") + " made it";
}
}  // namespace

void WinPanel::OnEnable() {
    const BallCounter* counter = BallCounter::instance.get();
    // Without a counter the share of 1 earns three stars, while the zero total below leaves the
    // detail line empty.
    const float share = counter ? counter->KeptShare() : 1.0f;
    // Until the counter closes its tally kept() is -1 and the count on show stands in, as in
    // KeptShare, so stars and detail agree; max turns an unread -1 into 0.
    const int kept = !counter ? 0 : counter->kept() >= 0 ? counter->kept() : std::max(counter->shown(), 0);
    const int all = counter ? kept + counter->lost() : 0;
    _stars = StarsFor(share, _twoStars, _threeStars);
    _title->setText("LEVEL " + std::to_string(PreferenceManager::CurrentLevel()) + " CLEAR!");
    // The all > 0 test keeps an empty tally, where 0 == 0, from reading as flawless.
    _message->setText(MessageFor(_stars, all > 0 && kept == all));
    _detail->setText(DetailFor(kept, all));
    FillStars();
}

// Each earned star grows out of its empty outline with an overshoot and a little bounce, one
// after another once the panel has slid in; the others stay empty.
void WinPanel::FillStars() {
    for (std::size_t i = 0; i < _starFills.size(); ++i) {
        Transform& fill = *_starFills[i];
        // A tween still running from an earlier showing would overwrite the scale reset below.
        Tween::Kill(fill);
        fill.setLocalScale(glm::vec3(0.0f));
        if (static_cast<int>(i) >= _stars) continue;
        // With 0.7 and 0.3 the stars start after 0.7, 1.0 and 1.3 s.
        const float delay = _firstStarDelay + _starInterval * static_cast<float>(i);
        Tween::Scale(fill, 1.0f, 0.45f).SetDelay(delay).SetEase(Ease::OutBack, 2.2f).SetLink(*this);
    }
}
