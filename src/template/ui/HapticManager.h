#pragma once
#include "platform/objects/Component.h"

/// Holds the place of the haptics manager in a scene; the game gives it no behaviour.
class HapticManager final : public Component {};
