#pragma once
#include "platform/objects/Component.h"
#include "platform/scenes/Reflection.h"

/// Marks the collider that carries the chain through hint zones; the zones react to nothing else.
class TutorialTrigger final : public Component {
public:
    static void Reflect(Fields<TutorialTrigger>& f);
};
