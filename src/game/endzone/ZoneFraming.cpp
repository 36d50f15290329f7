#include "endzone/ZoneFraming.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "chain/GameController.h"
#include "platform/input/Input.h"
#include "platform/loop/Time.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"

BALLCHAIN_COMPONENT(ZoneFraming);

void ZoneFraming::Reflect(Fields<ZoneFraming>& f) {
    f.Field("_zone", &ZoneFraming::_zone)
        .Field("_centre", &ZoneFraming::_centre)
        .Field("_size", &ZoneFraming::_size)
        .Field("_viewDirection", &ZoneFraming::_viewDirection)
        .Field("_verticalBias", &ZoneFraming::_verticalBias)
        .Field("_margin", &ZoneFraming::_margin)
        .Field("_followBalls", &ZoneFraming::_followBalls);
}

void ZoneFraming::ValidateLoaded() const {
    if (!(_size.x > 0.0f && _size.y > 0.0f && std::isfinite(_size.x) && std::isfinite(_size.y)))
        throw FieldError("_size", "must be a width and height above 0");
    if (!std::isfinite(glm::length(_viewDirection)) || glm::length(_viewDirection) < 1e-6f)
        throw FieldError("_viewDirection", "must be a finite direction, not (0, 0, 0)");
    if (!(_verticalBias >= 0.0f && _verticalBias <= 1.0f)) throw FieldError("_verticalBias", "must be from 0 to 1");
    if (!(_margin >= 1.0f && std::isfinite(_margin))) throw FieldError("_margin", "must be 1 or more");
}

void ZoneFraming::OnEnable() {
    _pan = std::numeric_limits<float>::max();  // the top
    Frame(float(Screen::width()), float(Screen::height()));
}

void ZoneFraming::LateUpdate() {
    Follow(Time::deltaTime());
    Frame(float(Screen::width()), float(Screen::height()));
}

void ZoneFraming::Follow(float seconds) {
    const GameController* chain = GameController::instance.get();
    const Transform* framed = _zone ? _zone.get() : transform().parent();
    if (!_followBalls || _reach <= 0.0f || !chain || !framed) return;
    const Transform& zone = *framed;
    const glm::vec3 centre = zone.TransformPoint(_centre);
    const glm::vec3 up = transform().up(), right = transform().right();
    std::vector<float>& heights = _heights;  // kept, so that following allocates nothing a frame
    heights.clear();
    for (const Ref<GameObject>& ball : chain->activeBalls()) {
        if (!ball) continue;
        const glm::vec3 from = ball->transform().position() - centre;
        if (std::abs(glm::dot(from, right)) <= 0.5f * _size.x) heights.push_back(glm::dot(from, up));
    }
    if (heights.empty()) return;
    // The lower quartile: most of the balls stay in view, and the leaders bring the holes into
    // it as they land.
    const auto quartile = heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 4);
    std::nth_element(heights.begin(), quartile, heights.end());
    const float target = std::clamp(*quartile, -_reach, _reach);
    _pan += (target - _pan) * (1.0f - std::exp(-std::max(seconds, 0.0f) / kFollowSeconds));
}

void ZoneFraming::Frame(float width, float height) {
    const VirtualCamera* shot = GetComponent<VirtualCamera>();
    const Transform* framed = _zone ? _zone.get() : transform().parent();
    if (!framed || !shot || width <= 0.0f || height <= 0.0f) return;
    const Transform& zone = *framed;
    const glm::vec3 forward = Math::Normalized(zone.TransformDirection(_viewDirection));
    const glm::quat look = Math::LookRotation(forward, zone.up());
    const glm::vec3 up = look * Math::Up;

    // The nearest distance at which the rectangle, with its margin, fits both ways; or, when
    // following on a screen wider than the rectangle's shape, at which its width fills it.
    const float aspect = width / height;
    const float tanHalf = std::tan(0.5f * shot->fieldOfView() * Math::Deg2Rad);
    const float halfW = 0.5f * _size.x * _margin, halfH = 0.5f * _size.y * _margin;
    const float fitHeight = halfH / tanHalf, fitWidth = halfW / (aspect * tanHalf);
    const bool panning = _followBalls && fitWidth < fitHeight;
    const float distance = panning ? fitWidth : std::max(fitHeight, fitWidth);
    const float halfShown = distance * tanHalf;
    float lift = 0.0f;
    if (panning) {
        // At either end the rectangle's edge sits in from the screen's by the margin, as its
        // sides do.
        _reach = std::max(0.0f, 0.5f * _size.y - halfShown / _margin);
        _pan = std::clamp(_pan, -_reach, _reach);
        lift = _pan;
    } else {
        // The room left above and below, shared as the bias says: the view's centre moves up
        // from the rectangle's by the part of the room that goes above it.
        _reach = 0.0f;
        lift = (halfShown - halfH) * (1.0f - 2.0f * _verticalBias);
    }
    const glm::vec3 centre = zone.TransformPoint(_centre) + up * lift;
    transform().SetPositionAndRotation(centre - forward * distance, look);
}
