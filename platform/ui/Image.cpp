/*
 * Lists the image's reflected fields, with colour and raycast target added by Graphic's shared
 * helper; the tint is not among them.
 */
#include "platform/ui/Image.h"

void Image::Reflect(Fields<Image>& f) {
    ReflectGraphic(f);
    f.Field("shape", &Image::shape_)
        .Field("cornerRadius", &Image::cornerRadius_)
        .Field("gradient", &Image::gradient_)
        .Field("bottomColor", &Image::bottomColor_)
        .Field("dropShadow", &Image::dropShadow_)
        .Field("fadeChildren", &Image::fadeChildren_);
}
BALLCHAIN_COMPONENT(Image);
