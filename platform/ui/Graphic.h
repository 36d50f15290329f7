#pragma once
#include "platform/Math.h"
#include "platform/objects/Component.h"
#include "platform/scenes/Reflection.h"

/// Something an interface or in-world label draws with a colour: images and texts. Fades
/// change `alpha`; a button's pressed look changes `tint`, so the two never fight.
class Graphic : public Component {
public:
    Color color() const { return color_; }
    void setColor(const Color& c) { color_ = c; }
    float alpha() const { return color_.a; }
    void setAlpha(float a) { color_.a = a; }
    /// Multiplied with the colour when drawn (buttons set it).
    Color tint() const { return tint_; }
    void setTint(const Color& c) { tint_ = c; }
    /// The colour as drawn: colour x tint.
    Color drawColor() const { return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a}; }
    /// Whether the pointer can hit it (press, drag and release go to what is hit).
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }

protected:
    Graphic() = default;
    template <class T>
    static void ReflectGraphic(Fields<T>& f) {
        f.Field("color", &Graphic::color_).Field("raycastTarget", &Graphic::raycastTarget_);
    }
    Color color_ = Color::White();
    Color tint_ = Color::White();
    bool raycastTarget_ = true;
};
