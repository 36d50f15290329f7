#pragma once
#include "platform/objects/Component.h"

/// Holds the place of the camera manager in a scene; the game gives it no behaviour.
class CameraManager final : public Component {};
