#pragma once
#include "platform/Math.h"
#include "platform/objects/Component.h"
#include "platform/render/LiveList.h"
#include "platform/scenes/Reflection.h"

/// The sun: a directional light shining along its transform's forward, with the ambient light
/// of the sky that fills the shadowed sides, and a shadow cast onto the scene.
class Light final : public Component {
public:
    static void Reflect(Fields<Light>& f);

    /// The first enabled light on an active object; null when there is none (the renderer then
    /// uses a default sun from above and behind the camera).
    static Light* main();

    Color color() const { return color_; }
    void setColor(const Color& c) { color_ = c; }
    float intensity() const { return intensity_; }
    void setIntensity(float i) { intensity_ = i; }
    /// Light that reaches every surface, shadowed or not.
    Color ambientColor() const { return ambient_; }
    void setAmbientColor(const Color& c) { ambient_ = c; }
    bool shadows() const { return shadows_; }
    /// 0 = no visible shadow, 1 = the direct light is fully blocked.
    float shadowStrength() const { return shadowStrength_; }
    /// World direction the light travels in (the transform's forward).
    glm::vec3 direction() const;

    static const std::vector<Light*>& All() { return LiveList<Light>::All(); }

protected:
    void OnEnable() override { LiveList<Light>::Add(this); }
    void OnDisable() override { LiveList<Light>::Remove(this); }

private:
    template <class>
    friend class LiveList;
    LivePlace livePlace_;  // its place among the enabled ones
    Color color_{1.0f, 0.97f, 0.92f, 1.0f};
    float intensity_ = 0.72f;
    Color ambient_{0.46f, 0.48f, 0.56f, 1.0f};
    bool shadows_ = true;
    float shadowStrength_ = 0.6f;
};
