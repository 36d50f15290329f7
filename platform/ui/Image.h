#pragma once
#include "platform/ui/Graphic.h"

/// The outline an interface image is drawn with.
enum class ImageShape { Rectangle, Rounded, Circle };
template <>
struct EnumNames<ImageShape> {
    static constexpr std::pair<const char*, ImageShape> names[] = {
        {"Rectangle", ImageShape::Rectangle}, {"Rounded", ImageShape::Rounded}, {"Circle", ImageShape::Circle}};
};

/// A filled shape covering the object's UIRect (panels, bars, knobs), in its colour and alpha,
/// optionally with a vertical gradient to `bottomColor` and a soft drop shadow.
class Image final : public Graphic {
public:
    static void Reflect(Fields<Image>& f);

    ImageShape shape() const { return shape_; }
    /// Corner radius in canvas units (Rounded).
    float cornerRadius() const { return cornerRadius_; }
    bool gradient() const { return gradient_; }
    /// Colour at the bottom edge when `gradient` is on (alpha taken from the main colour).
    Color bottomColor() const { return bottomColor_; }
    bool dropShadow() const { return dropShadow_; }
    /// Whether the objects under this one are drawn with this image's alpha too, so that a fade
    /// of the image (a button) fades its label with it.
    bool fadeChildren() const { return fadeChildren_; }

private:
    ImageShape shape_ = ImageShape::Rounded;
    float cornerRadius_ = 24.0f;
    bool gradient_ = false;
    Color bottomColor_ = Color::White();
    bool dropShadow_ = false;
    bool fadeChildren_ = false;
};
