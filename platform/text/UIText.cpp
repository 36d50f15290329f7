/*
 * Adds no behaviour of its own beyond what TextLabel provides.
 */
#include "platform/text/UIText.h"

BALLCHAIN_COMPONENT(UIText);
