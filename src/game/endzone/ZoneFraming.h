#pragma once
#include <limits>
#include <vector>

#include "platform/Math.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/scenes/Reflection.h"

/// Places its object (a virtual camera's, without follow or look-at targets) so that the
/// camera shows an end zone as large as the screen allows, at whatever size and shape the
/// screen has: a rectangle of `_size` metres (width, height, across the view) about `_centre`,
/// both in the zone's space, seen along `_viewDirection` (the zone's space). Where the screen's
/// shape leaves room above and below the rectangle, `_verticalBias` says where the rectangle
/// sits in it: 0 at the bottom of the screen, 0.5 in the middle.
///
/// With `_followBalls`, a screen wider than the rectangle's shape (a tall zone on a landscape
/// screen) is filled by the rectangle's width instead, and the view pans up and down inside the
/// rectangle after the chain's balls that are over it (a quarter of the way up from the lowest),
/// starting from its top, where they come in. The balls are only looked at: the zone plays the
/// same whatever the screen.
///
/// Scene files: {"type": "ZoneFraming", "_centre": [0, 6, 0],
///               "_size": [11.4, 20.3], "_viewDirection": [0, 0, 1], "_verticalBias": 0.5,
///               "_followBalls": true}.
class ZoneFraming final : public Component {
public:
    static void Reflect(Fields<ZoneFraming>& f);

    /// Moves the camera's object to frame the zone for a screen `width` x `height` pixels.
    void Frame(float width, float height);
    /// The framed rectangle's centre (the zone's space) and size (m).
    const glm::vec3& centre() const { return _centre; }
    const glm::vec2& size() const { return _size; }
    /// With `_followBalls`, moves the pan `seconds` of game time on toward the chain's balls.
    void Follow(float seconds);

    /// How quickly (s) the pan closes on the balls: about two thirds of the way in this time.
    static constexpr float kFollowSeconds = 0.35f;

protected:
    void OnEnable() override;
    void LateUpdate() override;
    void ValidateLoaded() const override;

private:
    Ref<Transform> _zone;  // the zone; its parent when not set
    glm::vec3 _centre{0.0f};
    glm::vec2 _size{10.0f, 10.0f};
    glm::vec3 _viewDirection{0.0f, 0.0f, 1.0f};
    float _verticalBias = 0.5f;
    float _margin = 1.04f;  // a little room around the rectangle
    bool _followBalls = false;
    // The view centre's height over the rectangle's when panning: from the top, where the balls
    // come in (Frame keeps it within reach).
    float _pan = std::numeric_limits<float>::max();
    float _reach = 0.0f;  // how far the pan may go either way on this screen (0: no panning)
    std::vector<float> _heights;
};
