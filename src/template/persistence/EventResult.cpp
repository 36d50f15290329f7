#include "persistence/EventResult.h"

#include "persistence/GameEventsSO.h"
#include "platform/Log.h"
#include "platform/objects/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace SO {
BALLCHAIN_COMPONENT(EventResult);

void EventResult::Reflect(Fields<EventResult>& f) {
    f.Field("OnMorvUp", &EventResult::OnMorvUp).Required().Field("rnd", &EventResult::rnd).Required();
}

void EventResult::OnEnable() { OnMorvUp->GameEvent.Add<&EventResult::ChangeColor>(this); }

void EventResult::OnDisable() {
    if (GameEventsSO* event = OnMorvUp.get()) event->GameEvent.Remove<&EventResult::ChangeColor>(this);
}

void EventResult::ChangeColor() {
    if (rnd.empty()) {
        // Refused rather than taken modulo zero; the other listeners of the raise still run.
        Log::Error("EventResult on " + gameObject().describe() + " has no colours in 'rnd'; its colour stays");
        return;
    }
    mr = GetComponent<MeshRenderer>();
    mr->material().setColor(rnd[static_cast<std::size_t>(currentIndex) % rnd.size()]);
    // Counted modulo the list so the count never overflows; the next index is the same.
    currentIndex = static_cast<int>((static_cast<std::size_t>(currentIndex) + 1) % rnd.size());
}

}  // namespace SO
