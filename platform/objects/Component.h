#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/loop/Routine.h"
#include "platform/objects/Object.h"

class GameObject;
class Transform;
class Collider;
struct Collision;
template <class T>
class Fields;

/// A behaviour attached to a scene object. The engine calls the lifecycle hooks in this order:
/// Awake (at creation, or first activation), OnEnable, Start (before the first Update), then
/// Update per frame and FixedUpdate per physics step, and OnDisable / OnDestroy at the end.
/// A hook that throws is caught by the engine, logged with the object and component, and the
/// frame goes on.
/// The frame calls the engine makes of every component, numbered as its lists of them are.
enum FrameHook : int { kUpdateHook, kLateUpdateHook, kFixedUpdateHook, kFrameHookCount };

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    /// The enabled flag of this component. Disabling an enabled component on an active object
    /// calls OnDisable; enabling it calls OnEnable (and Awake first if it never ran).
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// Type name as registered for data files ("GameController"); "" for unregistered types.
    const std::string& typeName() const;
    /// Problems of the values a data file gave this component that do not refuse the file,
    /// because the component fails in its own way when it runs; --validate reports them.
    /// Appends one message per problem.
    virtual void Audit(std::vector<std::string>& /*problems*/) const {}
    std::string describe() const override;

    /// Convenience lookups on this component's object.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    /// Starts a timed routine owned by this component: it runs at once up to its first wait,
    /// and ends when stopped, when this component is destroyed or when its object is deactivated.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    /// Calls `method` of this component once, `seconds` of game time from now (never inside this
    /// call). The call is dropped if this component is destroyed first.
    template <class T>
    void Invoke(void (T::*method)(), float seconds) {
        static_assert(std::is_base_of_v<Component, T>);
        InvokeFunction([this, method] { (static_cast<T*>(this)->*method)(); }, seconds);
    }
    void InvokeFunction(std::function<void()> call, float seconds);
    /// Drops every pending delayed call of this component.
    void CancelInvoke();

protected:
    Component();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A class without its own frame hook reaches these once: the engine calls it no more.
    virtual void Update() { HookNotOverridden(kUpdateHook); }
    virtual void LateUpdate() { HookNotOverridden(kLateUpdateHook); }
    virtual void FixedUpdate() { HookNotOverridden(kFixedUpdateHook); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    /// A joint on this object broke under `breakForce` (the force that exceeded its limit).
    virtual void OnJointBreak(float /*breakForce*/) {}
    virtual void OnApplicationQuit() {}
    /// Checks the values a data file gave this component, once every reference of the file is
    /// resolved; throw DataError to refuse the file (the loader names file, object and component),
    /// or FieldError to name the field as well.
    virtual void ValidateLoaded() const {}

    /// Leaves this component out of the engine's Update calls (true) until it asks to be back
    /// in (false), for one that has nothing to do until something wakes it; it keeps its place
    /// in the order of the calls. Its other hooks are unaffected.
    void PauseUpdates(bool paused);

private:
    void HookNotOverridden(FrameHook hook);
    friend class GameObject;
    friend class Engine;
    friend class Lifecycle;
    friend class Transform;
    friend class SceneBuilder;
    friend class Cloning;
    friend class PhysicsWorld;      // delivers trigger, collision and joint-break notices
    friend class RoutineScheduler;  // notes that the component started a routine
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool onEnableDelivered_ = false;
    bool started_ = false;
    bool destroyed_ = false;       // OnDestroy ran or is pending
    bool startedRoutine_ = false;  // it ever started a routine (the others have none to stop)
    int updateIndex_ = -1;         // position in the engine's update list
    std::uint8_t idleHooks_ = 0;   // bit per frame hook (Update, LateUpdate, FixedUpdate) its class lacks
    bool updatesPaused_ = false;
};
