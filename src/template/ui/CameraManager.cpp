/*
 * Registers CameraManager as a component and adds no behaviour.
 */
#include "ui/CameraManager.h"

#include "platform/scenes/Reflection.h"

BALLCHAIN_COMPONENT(CameraManager);
