#pragma once
#include "platform/objects/Component.h"
#include "platform/objects/Transform.h"
#include "platform/scenes/Reflection.h"
#include "platform/text/TextLabel.h"

/// The studio's logo on the logo canvas: the mark pops in, the name and tagline fade in after
/// it, and the moon's ring keeps circling the planet while the logo scene lasts.
class StudioLogo final : public Component {
public:
    static void Reflect(Fields<StudioLogo>& f);

protected:
    void Start() override;
    void Update() override;

private:
    Ref<Transform> _mark;
    Ref<Transform> _orbit;
    Ref<TextLabel> _name;
    Ref<TextLabel> _tagline;
    float _orbitSpeed = 120.0f;  // degrees per second, clockwise
};
