/*
 * Registers the component and binds its text to a named field.
 */
#include "ui/DescriptionViewer.h"

BALLCHAIN_COMPONENT(DescriptionViewer);

void DescriptionViewer::Reflect(Fields<DescriptionViewer>& f) {
    f.Field("description", &DescriptionViewer::description);
}
