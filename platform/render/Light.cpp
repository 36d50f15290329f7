/*
 * Binds the light's settings to their serialized names, takes the front of the enabled list as the
 * main light and reads its direction from the transform on each call.
 */
#include "platform/render/Light.h"

#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"

void Light::Reflect(Fields<Light>& f) {
    f.Field("color", &Light::color_)
        .Field("intensity", &Light::intensity_)
        .Field("ambientColor", &Light::ambient_)
        .Field("shadows", &Light::shadows_)
        .Field("shadowStrength", &Light::shadowStrength_);
}
BALLCHAIN_COMPONENT(Light);

Light* Light::main() { return All().empty() ? nullptr : All().front(); }

glm::vec3 Light::direction() const { return transform().forward(); }
