#include "ui/LoadingView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "flow/SceneSystem.h"
#include "platform/loop/Time.h"
#include "platform/objects/GameObject.h"
#include "platform/ui/UIRect.h"

BALLCHAIN_COMPONENT(LoadingView);

void LoadingView::Reflect(Fields<LoadingView>& f) {
    f.Field("_bar", &LoadingView::_bar)
        .Field("_label", &LoadingView::_label)
        .Field("_balls", &LoadingView::_balls)
        .Field("_bounceHeight", &LoadingView::_bounceHeight)
        .Field("_bouncesPerSecond", &LoadingView::_bouncesPerSecond)
        .Field("_creepTime", &LoadingView::_creepTime);
}

void LoadingView::Update() {
    // The scene flow waits before it starts the load, and the engine finishes a load a frame or
    // two after it starts, so the load's own progress is hardly ever seen before the switch.
    // The bar therefore also creeps towards 90% while the loading scene lasts; it never goes
    // back, and reaching the end is left to the load.
    _clock += Time::deltaTime();
    const float creep = 0.9f * (1.0f - std::exp(-static_cast<float>(_clock) / _creepTime));
    const float progress = SceneSystem::instance ? SceneSystem::instance->LoadingProgress() : 0.0f;
    _shown = std::max({_shown, creep, progress});
    _bar->setValue(_shown);
    const float shownValue = _shown;
    const int percent = static_cast<int>(std::floor(shownValue * 100.0f + 0.5f));
    if (percent != _shownPercent) {
        _shownPercent = percent;
        _label->setText("LOADING " + std::to_string(percent) + "%");
    }
    // Each ball hops a little after the one before it, like a wave running along the chain.
    const int count = _balls->childCount();
    for (int i = 0; i < count; ++i) {
        UIRect* rect = _balls->GetChild(i).gameObject().GetComponent<UIRect>();
        if (!rect) continue;
        const double phase = _clock * _bouncesPerSecond - i * 0.12;
        rect->anchoredPosition.y = _bounceHeight * static_cast<float>(std::abs(std::sin(phase * 3.14159265358979)));
    }
}
