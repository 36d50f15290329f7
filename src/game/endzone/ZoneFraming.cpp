#include "endzone/ZoneFraming.h"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"

BALLCHAIN_COMPONENT(ZoneFraming);

void ZoneFraming::Reflect(Fields<ZoneFraming>& f) {
    f.Field("_zone", &ZoneFraming::_zone)
        .Field("_centre", &ZoneFraming::_centre)
        .Field("_size", &ZoneFraming::_size)
        .Field("_viewDirection", &ZoneFraming::_viewDirection)
        .Field("_verticalBias", &ZoneFraming::_verticalBias)
        .Field("_margin", &ZoneFraming::_margin);
}

void ZoneFraming::ValidateLoaded() const {
    if (!(_size.x > 0.0f && _size.y > 0.0f && std::isfinite(_size.x) && std::isfinite(_size.y)))
        throw FieldError("_size", "must be a width and height above 0");
    if (!std::isfinite(glm::length(_viewDirection)) || glm::length(_viewDirection) < 1e-6f)
        throw FieldError("_viewDirection", "must be a finite direction, not (0, 0, 0)");
    if (!(_verticalBias >= 0.0f && _verticalBias <= 1.0f)) throw FieldError("_verticalBias", "must be from 0 to 1");
    if (!(_margin >= 1.0f && std::isfinite(_margin))) throw FieldError("_margin", "must be 1 or more");
}

void ZoneFraming::OnEnable() { Frame(float(Screen::width()), float(Screen::height())); }

void ZoneFraming::LateUpdate() { Frame(float(Screen::width()), float(Screen::height())); }

void ZoneFraming::Frame(float width, float height) {
    const VirtualCamera* shot = GetComponent<VirtualCamera>();
    const Transform* framed = _zone ? _zone.get() : transform().parent();
    if (!framed || !shot || width <= 0.0f || height <= 0.0f) return;
    const Transform& zone = *framed;
    const glm::vec3 forward = Math::Normalized(zone.TransformDirection(_viewDirection));
    const glm::quat look = Math::LookRotation(forward, zone.up());
    const glm::vec3 up = look * Math::Up;

    // The nearest distance at which the rectangle, with its margin, fits both ways.
    const float aspect = width / height;
    const float tanHalf = std::tan(0.5f * shot->fieldOfView() * Math::Deg2Rad);
    const float halfW = 0.5f * _size.x * _margin, halfH = 0.5f * _size.y * _margin;
    const float distance = std::max(halfH / tanHalf, halfW / (aspect * tanHalf));
    // The room left above and below, shared as the bias says: the view's centre moves up from
    // the rectangle's by the part of the room that goes above it.
    const float room = distance * tanHalf - halfH;
    const float lift = room * (1.0f - 2.0f * _verticalBias);
    const glm::vec3 centre = zone.TransformPoint(_centre) + up * lift;
    transform().SetPositionAndRotation(centre - forward * distance, look);
}
