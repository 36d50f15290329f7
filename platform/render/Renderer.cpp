/*
 * Switches a renderer between the shared material and its own copy, cloned on first use.
 */
#include "platform/render/Renderer.h"

Renderer::~Renderer() = default;

void Renderer::setSharedMaterial(Material* material) {
    sharedMaterial_ = material;
    // A copy of the previous asset would otherwise still win in drawMaterial().
    instance_.reset();
}

Material& Renderer::material() {
    if (!instance_) {
        if (Material* shared = sharedMaterial_.get()) {
            instance_ = shared->Clone();
        } else {
            instance_ = std::make_unique<Material>();
            instance_->setName("Default (Instance)");
        }
    }
    return *instance_;
}

Color Renderer::color() const {
    const Material* m = drawMaterial();
    return m ? m->color() : Color::White();
}
