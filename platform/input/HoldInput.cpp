#include "platform/input/HoldInput.h"

#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "platform/ui/EventSystem.h"

namespace {
// Remembers at the end of every frame whether it held, so a frame can tell a hold's edges.
struct HoldMemory final : EngineModule {
    HoldMemory() { Engine::AddModule(*this); }
    ~HoldMemory() override { Engine::RemoveModule(*this); }
    void LateFrame(float) override { heldLastFrame = HoldInput::IsHeld(); }
    void Reset() override { heldLastFrame = false; }
    bool heldLastFrame = false;
};
HoldMemory g_memory;
}  // namespace

bool HoldInput::IsHeld() {
    if (Input::GetKey(KeyCode::Space)) return true;
    return Input::GetMouseButton(0) && !EventSystem::PressBeganOnInterface();
}

bool HoldInput::Began() { return IsHeld() && !g_memory.heldLastFrame; }

bool HoldInput::Ended() { return !IsHeld() && g_memory.heldLastFrame; }
