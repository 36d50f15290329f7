#pragma once
#include <memory>

#include "platform/objects/Component.h"
#include "platform/render/Material.h"
#include "platform/scenes/Reflection.h"

/// Base of everything drawn with a material. The component's enabled flag shows or hides it.
///
/// `sharedMaterial` is the material asset the renderer was given (shared with every renderer
/// that names it); `material()` is this renderer's own copy, made from the shared one the first
/// time it is asked for, so colour changes through it touch this renderer only. The copy lives
/// as long as the renderer.
class Renderer : public Component {
public:
    ~Renderer() override;
    /// The stored fields every renderer kind shares; call from the kind's own Reflect.
    template <class T>
    static void ReflectRenderer(Fields<T>& f) {
        f.Field("material", &Renderer::sharedMaterial_).Field("castShadows", &Renderer::castShadows_);
    }

    /// The material asset; may be empty (drawn in plain white).
    Material* sharedMaterial() const { return sharedMaterial_.get(); }
    /// Uses `material` as the shared material and drops this renderer's own copy, if any.
    void setSharedMaterial(Material* material);
    /// Same as setSharedMaterial: the next material() call copies the new asset.
    void setMaterial(Material* material) { setSharedMaterial(material); }

    /// This renderer's own material: a copy of the shared one (or of a plain white material
    /// when there is none), made on first use.
    Material& material();
    /// The material to draw with: the own copy if one was made, else the shared one (may be null).
    const Material* drawMaterial() const { return instance_ ? instance_.get() : sharedMaterial_.get(); }
    bool hasInstanceMaterial() const { return instance_ != nullptr; }

    /// Shortcut for material().SetColor("_Color", color).
    void SetColor(const Color& color) { material().SetColor(Material::MainColor, color); }
    /// The main colour this renderer draws with (white without a material).
    Color color() const;

    bool castShadows() const { return castShadows_; }
    void setCastShadows(bool cast) { castShadows_ = cast; }

protected:
    Renderer() = default;

private:
    Ref<Material> sharedMaterial_;
    std::unique_ptr<Material> instance_;
    bool castShadows_ = true;
};
