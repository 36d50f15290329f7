#include "persistence/ClickMe.h"

#include "persistence/GameEventsSO.h"
#include "platform/objects/Transform.h"
#include "platform/ui/EventSystem.h"

namespace SO {
BALLCHAIN_COMPONENT(ClickMe);

void ClickMe::Reflect(Fields<ClickMe>& f) { f.Field("OnMorvUp", &ClickMe::OnMorvUp).Required(); }

// The pointer notices run once per frame from the first canvas; this makes them run in a scene
// without one too (a second call in the frame does nothing).
void ClickMe::Update() { EventSystem::Process(); }

void ClickMe::OnPointerDown(const PointerEventData&) {
    OnMorvUp->InvokeEvent();
    transform().setLocalScale(transform().localScale() * 0.9f);
}

}  // namespace SO
