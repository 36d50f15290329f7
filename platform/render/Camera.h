#pragma once
#include "platform/Math.h"
#include "platform/objects/Component.h"
#include "platform/render/LiveList.h"
#include "platform/scenes/Reflection.h"

/// A ray from the camera through a screen point, in world space.
struct CameraRay {
    glm::vec3 origin;
    glm::vec3 direction;  // length 1
};

/// A perspective camera looking along its transform's forward (+z). The main camera draws the
/// frame: the sky is a vertical gradient from `backgroundColor` at the horizon to `skyColor`
/// overhead (or plain `backgroundColor` when `gradientSky` is off).
class Camera final : public Component {
public:
    static void Reflect(Fields<Camera>& f);

    /// The first enabled camera marked as main on an active object, in creation order; null
    /// when there is none.
    static Camera* main();

    /// Vertical field of view in degrees.
    float fieldOfView() const { return fieldOfView_; }
    void setFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float nearClipPlane() const { return near_; }
    float farClipPlane() const { return far_; }
    void setClipPlanes(float nearPlane, float farPlane);

    Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const Color& c) { backgroundColor_ = c; }
    Color skyColor() const { return skyColor_; }
    void setSkyColor(const Color& c) { skyColor_ = c; }
    bool gradientSky() const { return gradientSky_; }

    /// World to view space (right-handed view space looking down -z, as GL expects).
    glm::mat4 viewMatrix() const;
    /// View to clip space for a viewport of `aspect` = width / height (depth -1..1).
    glm::mat4 projectionMatrix(float aspect) const;
    /// Screen pixels (from the bottom-left, z = distance in front of the camera) of a world point,
    /// for the current Screen size.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    /// The ray through a screen point in pixels from the bottom-left.
    CameraRay ScreenPointToRay(const glm::vec2& screen) const;

    static const std::vector<Camera*>& All() { return LiveList<Camera>::All(); }

protected:
    void OnEnable() override { LiveList<Camera>::Add(this); }
    void OnDisable() override { LiveList<Camera>::Remove(this); }

private:
    template <class>
    friend class LiveList;
    LivePlace livePlace_;  // its place among the enabled ones
    bool isMain_ = true;
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    Color backgroundColor_{0.87f, 0.93f, 1.0f, 1.0f};
    Color skyColor_{0.45f, 0.70f, 0.98f, 1.0f};
    bool gradientSky_ = true;
};
