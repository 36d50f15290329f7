#pragma once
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
/// Scene files: {"type": "ZoneFraming", "_centre": [0, 6, 0],
///               "_size": [17.6, 20], "_viewDirection": [0, 0, 1], "_verticalBias": 0.05}.
class ZoneFraming final : public Component {
public:
    static void Reflect(Fields<ZoneFraming>& f);

    /// Moves the camera's object to frame the zone for a screen `width` x `height` pixels.
    void Frame(float width, float height);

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
};
