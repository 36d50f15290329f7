#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Math.h"
#include "platform/scenes/DataAsset.h"
#include "platform/scenes/Reflection.h"

/// How a surface looks: named colour properties ("_Color" is the main colour, multiplied with
/// the light; "_EmissionColor" is added unlit) and a few shading settings. Materials are data
/// assets (assets/data/*.json: {"type": "Material", "name": "BallRed", "_Color": "#FF5A5A"}),
/// shared by every renderer that names them; Renderer::material() gives a renderer its own copy.
/// A main colour with alpha below 1 is drawn blended.
class Material final : public DataAsset {
public:
    static constexpr std::string_view MainColor = "_Color";
    static constexpr std::string_view EmissionColor = "_EmissionColor";

    Material() = default;
    static void Reflect(Fields<Material>& f);

    /// The colour property `property`; transparent black when the material has no such property.
    Color GetColor(std::string_view property) const;
    /// Sets (or adds) the colour property `property`.
    void SetColor(std::string_view property, const Color& value);
    bool HasProperty(std::string_view property) const;

    /// The main colour ("_Color").
    Color color() const { return color_; }
    void setColor(const Color& value) { color_ = value; }

    /// 0 = matte, 1 = glossy highlight.
    float smoothness() const { return smoothness_; }
    void setSmoothness(float value) { smoothness_ = value; }
    /// Drawn at full colour, ignoring light and shadow (effects, markers).
    bool unlit() const { return unlit_; }
    void setUnlit(bool value) { unlit_ = value; }

    /// A new material with the same properties, named "<name> (Instance)". The caller owns it.
    std::unique_ptr<Material> Clone() const;

private:
    Color color_ = Color::White();
    Color emission_ = Color::Black();
    float smoothness_ = 0.3f;
    bool unlit_ = false;
    std::vector<std::pair<std::string, Color>> extraColors_;  // properties set at run time
};
