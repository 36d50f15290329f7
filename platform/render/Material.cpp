/*
 * Stores colours by property name: the two built-in names have their own fields, while other names
 * go to a list searched from the front. SetColor looks for an existing entry before it appends, so
 * a name appears there once. Clone copies these values into an independent material.
 */
#include "platform/render/Material.h"

void Material::Reflect(Fields<Material>& f) {
    f.Field("_Color", &Material::color_)
        .Field("_EmissionColor", &Material::emission_)
        .Field("smoothness", &Material::smoothness_)
        .Field("unlit", &Material::unlit_);
}
BALLCHAIN_DATA_ASSET(Material);

Color Material::GetColor(std::string_view property) const {
    if (property == MainColor) return color_;
    if (property == EmissionColor) return emission_;
    for (const auto& [name, value] : extraColors_)
        if (name == property) return value;
    return Color::Clear();
}

void Material::SetColor(std::string_view property, const Color& value) {
    if (property == MainColor) {
        color_ = value;
    } else if (property == EmissionColor) {
        emission_ = value;
    } else {
        for (auto& [name, stored] : extraColors_)
            if (name == property) {
                stored = value;
                return;
            }
        extraColors_.emplace_back(std::string(property), value);
    }
}

// Tells a missing property from one stored as clear, which GetColor returns alike.
bool Material::HasProperty(std::string_view property) const {
    if (property == MainColor || property == EmissionColor) return true;
    for (const auto& entry : extraColors_)
        if (entry.first == property) return true;
    return false;
}

std::unique_ptr<Material> Material::Clone() const {
    // Copied field by field: a field added to the class must be added here too, or clones keep its
    // default.
    auto copy = std::make_unique<Material>();
    copy->setName(name() + " (Instance)");
    copy->color_ = color_;
    copy->emission_ = emission_;
    copy->smoothness_ = smoothness_;
    copy->unlit_ = unlit_;
    copy->extraColors_ = extraColors_;
    return copy;
}
