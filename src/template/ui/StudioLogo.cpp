/*
 * Starts the logo's entrance tweens once, then turns the orbit on every update.
 */
#include "ui/StudioLogo.h"

#include "platform/loop/Time.h"
#include "platform/tween/Tween.h"

BALLCHAIN_COMPONENT(StudioLogo);

void StudioLogo::Reflect(Fields<StudioLogo>& f) {
    f.Field("_mark", &StudioLogo::_mark)
        .Field("_orbit", &StudioLogo::_orbit)
        .Field("_name", &StudioLogo::_name)
        .Field("_tagline", &StudioLogo::_tagline)
        .Field("_orbitSpeed", &StudioLogo::_orbitSpeed);
}

void StudioLogo::Start() {
    // Starts at 0.6 of full size; OutBack overshoots 1.0 before settling.
    _mark->setLocalScale(glm::vec3(0.6f));
    Tween::Scale(*_mark, 1.0f, 0.5f).SetEase(Ease::OutBack);
    _name->setAlpha(0.0f);
    Tween::Fade(*_name, 1.0f, 0.35f).SetDelay(0.2f);
    _tagline->setAlpha(0.0f);
    Tween::Fade(*_tagline, 1.0f, 0.35f).SetDelay(0.35f);
}

// Scaled by frame time: at speed 120, a 0.02 s frame turns 2.4 degrees.
void StudioLogo::Update() { _orbit->Rotate({0.0f, 0.0f, -_orbitSpeed * Time::deltaTime()}); }
