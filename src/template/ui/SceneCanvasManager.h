#pragma once
#include "platform/objects/Component.h"
#include "platform/scenes/Reflection.h"
#include "platform/ui/Button.h"

/// Wires a button of a demonstration scene to move on to the next scene of the build list
/// (through the published TestSceneLoader; a click while none is published does nothing).
/// Without a button it does nothing.
class SceneCanvasManager final : public Component {
public:
    static void Reflect(Fields<SceneCanvasManager>& f);

    Ref<Button> nextButton;  // optional

protected:
    void Start() override;
};
