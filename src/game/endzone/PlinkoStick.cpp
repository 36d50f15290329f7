#include "endzone/PlinkoStick.h"

#include "platform/input/Input.h"
#include "platform/objects/Transform.h"
#include "platform/tween/Tween.h"

BALLCHAIN_COMPONENT(PlinkoStick);

void PlinkoStick::Reflect(Fields<PlinkoStick>& f) {
    f.Field("_meshRenderer", &PlinkoStick::_meshRenderer)
        .Field("_defaultColor", &PlinkoStick::_defaultColor)
        .Field("_transitionColor", &PlinkoStick::_transitionColor)
        .Field("_look", &PlinkoStick::_look);
}

void PlinkoStick::ValidateLoaded() const {
    if (!_meshRenderer) throw FieldError("_meshRenderer", "must name the stick's renderer");
}

void PlinkoStick::Start() {
    _cachedScale = look().localScale();
    _material = &_meshRenderer->material();
    _material->setColor(_defaultColor);
}

void PlinkoStick::Update() {
    if (Input::GetKeyDown(KeyCode::E)) ColorBlink();
}

void PlinkoStick::OnCollisionEnter(const Collision&) { ColorBlink(); }

void PlinkoStick::ColorBlink() {
    if (current.running()) StopCoroutine(current);
    current = StartCoroutine(Blink());
}

// With the look on a child of its own the punch leaves the collider its size: a collider that
// swelled with the punch would close around a ball beside it and push it out through the far
// side, as if the ball had passed through.
Transform& PlinkoStick::look() const { return _look ? *_look : transform(); }

Routine PlinkoStick::Blink() {
    Transform& punched = look();
    if (Tween::IsTweening(punched)) {
        Tween::Kill(punched);
        punched.setLocalScale(_cachedScale);
    }
    Tween::PunchScale(punched, glm::vec3(0.5f), 0.5f, 10, 1.0f);
    _material->setColor(_transitionColor);
    co_await WaitForSeconds(0.2f);
    Tween::MaterialColor(*_material, _defaultColor, 0.33f);
}
