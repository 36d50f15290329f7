#include "ui/HapticManager.h"

#include "platform/scenes/Reflection.h"

BALLCHAIN_COMPONENT(HapticManager);
