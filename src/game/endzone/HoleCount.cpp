#include "endzone/HoleCount.h"

#include <string>

#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"
#include "platform/tween/Tween.h"

void HoleCount::Bind(TextLabel* label) {
    label_ = label;
    if (!label) return;
    restScale_ = label->transform().localScale();
    label->gameObject().SetActive(false);
}

void HoleCount::Add() {
    ++count_;
    TextLabel* label = label_.get();
    if (!label) return;
    label->setText(std::to_string(count_));
    label->gameObject().SetActive(true);
    Transform& t = label->transform();
    // Each ball restarts the pop from the resting size, so quick landings never grow it.
    if (Tween::IsTweening(t)) Tween::Kill(t);
    t.setLocalScale(restScale_);
    Tween::PunchScale(t, restScale_ * 0.6f, 0.35f, 8, 1.0f);
}
