/*
 * Passes a component's requests on to the routine scheduler and the lifecycle steps, naming the
 * component as owner so that its routines and delayed calls can be dropped together. Two separate
 * records, a pause flag and a bit per missing hook, decide whether it goes back into the engine's
 * Update list.
 */
#include "platform/objects/Component.h"

#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/loop/internal/Lifecycle.h"
#include "platform/loop/internal/RoutineScheduler.h"
#include "platform/objects/GameObject.h"
#include "platform/scenes/Reflection.h"

Component::Component() = default;

// A call queued by Invoke holds a raw `this`, so it must be gone before the memory is.
Component::~Component() {
    RoutineScheduler::StopOwnedBy(*this);
    RoutineScheduler::CancelInvokesOf(*this);
}

Transform& Component::transform() const { return gameObject_->transform(); }

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    Lifecycle::SetComponentEnabled(*this, enabled);
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

const std::string& Component::typeName() const {
    static const std::string none;
    const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(*this)));
    return info ? info->name : none;
}

std::string Component::describe() const {
    std::string type = typeName();
    if (type.empty()) type = "component";
    // Appended in place: GCC 12 sees a possible overlap in "literal" + temporary at -O3 (-Wrestrict).
    type += " on ";
    type += gameObject_ ? gameObject_->describe() : std::string("no object");
    return type;
}

RoutineHandle Component::StartCoroutine(Routine routine) { return RoutineScheduler::Start(*this, std::move(routine)); }

void Component::StopCoroutine(const RoutineHandle& handle) { RoutineScheduler::Stop(handle); }

void Component::StopAllCoroutines() { RoutineScheduler::StopOwnedBy(*this); }

void Component::InvokeFunction(std::function<void()> call, float seconds) {
    RoutineScheduler::Invoke(*this, std::move(call), seconds);
}

void Component::CancelInvoke() { RoutineScheduler::CancelInvokesOf(*this); }

// Resuming puts the component back only if its class is not known to lack Update; otherwise the
// base hook would be called again for nothing.
void Component::PauseUpdates(bool paused) {
    if (paused == updatesPaused_) return;
    updatesPaused_ = paused;
    if (paused) {
        Lifecycle::DropHook(*this, kUpdateHook);
    } else if (!(idleHooks_ & (1 << kUpdateHook))) {
        Lifecycle::RestoreHook(*this, kUpdateHook);
    }
}

// An override that calls the base hook also lands here and is dropped. With kLateUpdateHook (1)
// and kFixedUpdateHook (2) both reported, idleHooks_ is 2 | 4 = 6.
void Component::HookNotOverridden(FrameHook hook) {
    idleHooks_ |= static_cast<std::uint8_t>(1 << hook);
    Lifecycle::DropHook(*this, hook);
}
