/*
 * Carries objects and their components through their hooks, from Awake to OnDestroy.
 * StartComponent enters a component in E().components and, by its place there, in a sorted list
 * per frame hook; ForEachHooked walks those lists, and RunStarts serves the pending starts. Hooks
 * may create, disable or destroy components in the middle of a pass, so entries going away are
 * nulled or marked as holes, and CompactComponents closes the gaps once no pass is running.
 * Destroy only queues, while ProcessDestroyQueue and DestroyImmediate run the hooks, detach and
 * delete.
 */
#include "platform/loop/internal/Lifecycle.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/files/PlayerPrefs.h"
#include "platform/input/internal/InputFeed.h"
#include "platform/loop/Time.h"
#include "platform/loop/internal/BorrowedVector.h"
#include "platform/loop/internal/EngineState.h"
#include "platform/loop/internal/RoutineScheduler.h"
#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/scenes/AssetDatabase.h"
#include "platform/scenes/internal/SceneLoading.h"

using namespace engine_internal;

// Wakes a component once, then delivers OnEnable if it is due. The onEnableDelivered_ flag pairs
// each OnEnable with one OnDisable, so a repeated call changes nothing.
void Lifecycle::StartComponent(Component& c) {
    if (c.destroyed_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        // Places are handed out in rising order, so appending them keeps the hook lists sorted, as
        // FindPlace's binary search needs.
        c.updateIndex_ = static_cast<int>(E().components.size());
        E().components.push_back(&c);
        for (int hook = 0; hook < kFrameHookCount; ++hook)
            if (!(c.idleHooks_ & (1 << hook)) && !(hook == kUpdateHook && c.updatesPaused_))
                E().hooked[hook].push_back(c.updateIndex_);
        E().pendingStart.push_back(&c);
        Engine::Guard(&c, "Awake", [&] { c.Awake(); });
    }
    // Awake may have disabled the component, deactivated its object or already brought about
    // OnEnable, so the conditions are read afresh.
    if (c.enabled_ && !c.onEnableDelivered_ && !c.destroyed_ && c.gameObject().activeInHierarchy()) {
        c.onEnableDelivered_ = true;
        Engine::Guard(&c, "OnEnable", [&] { c.OnEnable(); });
    }
}

// Wakes an object's components, then its children, depth first. A child that is switched off
// itself keeps its whole subtree asleep.
void Lifecycle::Activate(GameObject& object) {
    if (object.isTemplate_ || object.staged_ || !object.activeInHierarchy()) return;
    // Index loops: hooks may add components or children while this runs.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        if (!object.activeInHierarchy()) return;  // a hook deactivated it
        StartComponent(*object.components_[i]);
    }
    for (std::size_t i = 0; i < object.transform_->children_.size(); ++i) {
        GameObject& child = object.transform_->children_[i]->gameObject();
        if (child.activeSelf_) Activate(child);
    }
}

// Visits inactive children too; the flag limits OnDisable to components that had OnEnable.
// Routines stop here, whereas disabling a single component leaves its routines running.
void Lifecycle::Deactivate(GameObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        RoutineScheduler::StopOwnedBy(c);
        if (c.onEnableDelivered_) {
            c.onEnableDelivered_ = false;
            Engine::Guard(&c, "OnDisable", [&] { c.OnDisable(); });
        }
    }
    for (std::size_t i = 0; i < object.transform_->children_.size(); ++i)
        Deactivate(object.transform_->children_[i]->gameObject());
}

// For a template or staged object only the flag is stored; StartComponent reads it if the object
// is activated later.
void Lifecycle::SetComponentEnabled(Component& c, bool enabled) {
    c.enabled_ = enabled;
    GameObject& object = c.gameObject();
    if (object.isTemplate_ || object.staged_ || !object.scene_ || c.destroyed_) return;
    if (enabled) {
        if (object.activeInHierarchy()) StartComponent(c);
    } else if (c.onEnableDelivered_) {
        c.onEnableDelivered_ = false;
        Engine::Guard(&c, "OnDisable", [&] { c.OnDisable(); });
    }
}

namespace {
// An entry is a place in E().components, or its complement once dropped: 7 becomes -8, and ~-8 is
// 7 again. Plain negation could not mark place 0; its complement is -1.
int PlaceOf(int entry) { return entry < 0 ? ~entry : entry; }

// Where `place` is, or would go, in a hook list.
std::vector<int>::iterator FindPlace(std::vector<int>& list, int place) {
    return std::lower_bound(list.begin(), list.end(), place, [](int entry, int p) { return PlaceOf(entry) < p; });
}

// Marks where a pass over a hook list is, so that a component put back during the pass keeps
// the pass on the component it was at.
struct CursorMark {
    CursorMark(std::size_t*& slot, std::size_t& at) : slot(slot), previous(slot) { slot = &at; }
    ~CursorMark() { slot = previous; }
    std::size_t*& slot;
    std::size_t* previous;
};
}  // namespace

// Walks by index and reads the size anew each turn, since a hook may insert into the list.
template <class Hook>
void Lifecycle::ForEachHooked(FrameHook hook, Hook call) {
    EngineState& e = E();
    const std::vector<int>& list = e.hooked[hook];
    const int count = static_cast<int>(e.components.size());  // components added during the pass wait for the next
    std::size_t at = 0;
    CursorMark mark(e.hookCursor[hook], at);
    for (; at < list.size(); ++at) {
        const int place = list[at];
        if (place < 0) continue;
        // The list ascends, so the entries after this one are new as well.
        if (place >= count) break;
        Component* c = e.components[std::size_t(place)];
        // The slot is null once its component is forgotten; started_ keeps Update from coming
        // before Start.
        if (c && c->started_ && c->onEnableDelivered_) call(*c);
    }
}

// Marks the entry instead of erasing it, so a pass under way keeps its position. An entry dropped
// before is negative, fails the comparison and is not counted twice.
void Lifecycle::DropHook(Component& c, FrameHook hook) {
    if (c.updateIndex_ < 0) return;
    std::vector<int>& list = E().hooked[hook];
    const auto it = FindPlace(list, c.updateIndex_);
    if (it == list.end() || *it != c.updateIndex_) return;
    *it = ~*it;
    ++E().hookedHoles;
}

// Revives the hole if it is still listed. After a compaction, or if the hook was idle at wake-up,
// there is none, and the place is inserted in order.
void Lifecycle::RestoreHook(Component& c, FrameHook hook) {
    if (c.updateIndex_ < 0) return;  // listed when it wakes
    EngineState& e = E();
    std::vector<int>& list = e.hooked[hook];
    const auto it = FindPlace(list, c.updateIndex_);
    if (it != list.end() && PlaceOf(*it) == c.updateIndex_) {
        if (*it < 0) {
            *it = c.updateIndex_;
            --e.hookedHoles;
        }
        return;
    }
    const std::size_t at = static_cast<std::size_t>(it - list.begin());
    list.insert(it, c.updateIndex_);
    // With places 2, 5, 9 and the pass at index 1 (on 5), inserting 3 moves 5 to index 2; the
    // cursor follows, or 5 would be called twice. Inserting 7 lands at index 2, past the cursor,
    // and is reached in this pass.
    if (std::size_t* cursor = e.hookCursor[hook]; cursor && at <= *cursor) ++*cursor;
}

// Nulls the slots instead of erasing them: other components' places and loops under way depend on
// the positions. With updateIndex_ at -1, later DropHook and RestoreHook calls do nothing.
void Lifecycle::Forget(Component& c) {
    auto& list = E().components;
    if (c.updateIndex_ >= 0 && c.updateIndex_ < static_cast<int>(list.size()) && list[c.updateIndex_] == &c) {
        list[c.updateIndex_] = nullptr;
        ++E().componentHoles;
    }
    std::replace(E().pendingStart.begin(), E().pendingStart.end(), &c, static_cast<Component*>(nullptr));
    c.updateIndex_ = -1;
}

// Runs from the last component to the first, parents before children. destroyed_ is set before the
// hook so that a nested pass skips the component; one that never woke gets no OnDestroy.
void Lifecycle::RunOnDestroy(GameObject& object) {
    for (std::size_t i = object.components_.size(); i-- > 0;) {
        Component& c = *object.components_[i];
        if (c.destroyed_) continue;
        c.destroyed_ = true;
        if (c.awoken_) Engine::Guard(&c, "OnDestroy", [&] { c.OnDestroy(); });
        Forget(c);
    }
    for (std::size_t i = 0; i < object.transform_->children_.size(); ++i)
        RunOnDestroy(object.transform_->children_[i]->gameObject());
}

void Lifecycle::CollectHierarchy(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (Transform* child : object.transform().children()) CollectHierarchy(child->gameObject(), out);
}

void Lifecycle::DestroyObjectNow(GameObject& object) {
    if (object.destroyRequested_ && !object.scene_) return;
    object.destroyRequested_ = true;
    if (object.scene_ && !object.staged_ && !object.isTemplate_) {
        // Every OnDisable in the hierarchy comes before the first OnDestroy, so OnDestroy hooks
        // find all of it disabled but still allocated.
        if (object.activeInHierarchy()) Deactivate(object);
        RunOnDestroy(object);
    }
    // Detach from the parent or the scene's roots, then delete the whole hierarchy.
    Transform& t = object.transform();
    if (t.parent_) {
        std::erase(t.parent_->children_, &t);
        t.parent_ = nullptr;
        t.Invalidate();
    } else if (object.scene_) {
        object.scene_->RemoveRoot(t);
    }
    engine_internal::BorrowedVector<GameObject*> doomed(E().spareHierarchy);
    CollectHierarchy(object, *doomed);
    Scene* scene = object.scene_;
    engine_internal::BorrowedVector<std::unique_ptr<GameObject>> owned(E().spareOwned);
    for (GameObject* o : *doomed)
        if (scene)
            if (auto released = scene->Release(*o)) owned->push_back(std::move(released));
    // Children first, so no transform points at a deleted parent while it goes.
    for (auto it = owned->rbegin(); it != owned->rend(); ++it) it->reset();
}

// Same order as for a whole object: routines, OnDisable, OnDestroy, then removal from the engine's
// lists and from the object.
void Lifecycle::DestroyComponentNow(Component& c) {
    if (dynamic_cast<Transform*>(&c)) {
        Log::Error("a transform cannot be destroyed on its own; destroy " + c.gameObject().describe() + " instead");
        return;
    }
    GameObject& object = c.gameObject();
    if (!c.destroyed_) {
        RoutineScheduler::StopOwnedBy(c);
        if (c.onEnableDelivered_) {
            c.onEnableDelivered_ = false;
            Engine::Guard(&c, "OnDisable", [&] { c.OnDisable(); });
        }
        c.destroyed_ = true;
        if (c.awoken_) Engine::Guard(&c, "OnDestroy", [&] { c.OnDestroy(); });
        Forget(c);
    }
    auto& list = object.components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    // Erasing the entry drops the object's smart pointer to the component; do not touch `c` after
    // this.
    if (it != list.end()) list.erase(it);
}

// Runs no hooks and does not call Forget, so it suits only objects whose components have not been
// woken.
void Lifecycle::DiscardSilently(std::vector<std::unique_ptr<GameObject>>& objects) {
    for (auto& o : objects) o->transform().children_.clear();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) it->reset();
    objects.clear();
}

// Hands all objects to the scene before the first hook runs, so an Awake can already find the
// whole batch there. Only roots are activated; Activate reaches the children.
void Lifecycle::Commit(std::vector<std::unique_ptr<GameObject>> objects, Scene& scene) {
    std::vector<GameObject*> roots;
    for (auto& o : objects) {
        o->staged_ = false;
        if (!o->transform().parent()) {
            roots.push_back(o.get());
            scene.AddRoot(o->transform());
        }
        scene.Adopt(std::move(o));
    }
    for (GameObject* root : roots) Activate(*root);
}

// ---- destruction requests ------------------------------------------------------------------------

void Destroy(Object& target, float delay) {
    // The delay counts game time: at time 10, a delay of 0.5 falls due at 10.5. Zero or less goes
    // straight to the queue.
    if (delay > 0.0f) {
        E().delayedDestroys.push_back({Ref<Object>(&target), Time::time() + delay});
        return;
    }
    E().destroyQueue.emplace_back(&target);
}

void DestroyImmediate(Object& target) {
    if (auto* object = dynamic_cast<GameObject*>(&target)) {
        Lifecycle::DestroyObjectNow(*object);
    } else if (auto* component = dynamic_cast<Component*>(&target)) {
        Lifecycle::DestroyComponentNow(*component);
    } else {
        Log::Error("DestroyImmediate: " + target.describe() + " is not a scene object or component");
    }
}

void DontDestroyOnLoad(GameObject& object) {
    EnsureScenes();
    if (object.transform().parent()) {
        Log::Warning("DontDestroyOnLoad only works for top-level objects; " + object.describe() + " has a parent");
        return;
    }
    Scene* from = object.scene();
    Scene& to = *E().persistent;
    // An object that is in no scene, or already in the persistent one, stays as it is.
    if (!from || from == &to) return;
    std::vector<GameObject*> moving;
    Lifecycle::CollectHierarchy(object, moving);
    from->RemoveRoot(object.transform());
    to.AddRoot(object.transform());
    for (GameObject* o : moving) to.Adopt(from->Release(*o));
}

namespace engine_internal {
void ProcessDestroyQueue() {
    EngineState& e = E();
    // Destroying can request more destruction (OnDestroy hooks); go until the queue is empty.
    while (!e.destroyQueue.empty()) {
        // The queue and the batch trade their storage each round: both keep their room.
        BorrowedVector<Ref<Object>> batch(e.spareBatch);
        batch->swap(e.destroyQueue);
        for (const Ref<Object>& ref : *batch) {
            Object* target = ref.get();
            // The reference is empty when an earlier entry already deleted the target, as with an
            // object queued twice or a child queued after its parent.
            if (!target) continue;
            if (auto* object = dynamic_cast<GameObject*>(target)) {
                Lifecycle::DestroyObjectNow(*object);
            } else if (auto* component = dynamic_cast<Component*>(target)) {
                Lifecycle::DestroyComponentNow(*component);
            }
        }
    }
}

}  // namespace engine_internal

// Renumbers places, so it must not run while a pass or RunStarts is walking the lists.
void Lifecycle::CompactComponents() {
    EngineState& e = E();
    std::erase(e.pendingStart, nullptr);
    if (e.componentHoles == 0 && e.hookedHoles == 0) return;
    auto& list = e.components;
    // Maps old places to new, -1 for gone: slots A, null, C give 0, -1, 1, so a hook list 0, 1, 2
    // becomes 0, 1. Survivors keep their order, so no sorting is needed.
    e.remap.assign(list.size(), -1);
    std::size_t out = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) continue;
        e.remap[i] = static_cast<int>(out);
        list[i]->updateIndex_ = static_cast<int>(out);
        list[out++] = list[i];
    }
    list.resize(out);
    for (std::vector<int>& hooked : e.hooked)
        std::erase_if(hooked, [&](int& entry) {
            if (entry < 0 || e.remap[std::size_t(entry)] < 0) return true;
            entry = e.remap[std::size_t(entry)];
            return false;
        });
    e.componentHoles = e.hookedHoles = 0;
}

namespace engine_internal {
void UnloadScene(Scene& scene) {
    // Copy the roots: destroying edits the list.
    std::vector<Transform*> roots = scene.roots();
    for (Transform* root : roots) Lifecycle::DestroyObjectNow(root->gameObject());
}

}  // namespace engine_internal

void Lifecycle::RunStarts() {
    auto& pending = E().pendingStart;
    // Components created by a Start are started in this pass as well.
    for (std::size_t i = 0; i < pending.size(); ++i) {
        Component* c = pending[i];
        if (!c || c->started_ || c->destroyed_) continue;
        if (!c->onEnableDelivered_) continue;  // stays pending until enabled
        // Set before the call, and Guard swallows exceptions, so a Start that throws is not tried
        // again.
        c->started_ = true;
        pending[i] = nullptr;
        Engine::Guard(c, "Start", [c] { c->Start(); });
    }
    std::erase(pending, nullptr);
}

// Disabled components are told too. The count is taken first, so components created by these hooks
// are not.
void Lifecycle::BroadcastQuit() {
    auto& list = E().components;
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Component* c = list[i]; c && !c->destroyed_)
            Engine::Guard(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
}

void Lifecycle::RunUpdates() {
    ForEachHooked(kUpdateHook, [](Component& c) { Engine::Guard(&c, "Update", [&] { c.Update(); }); });
    ForEachHooked(kLateUpdateHook, [](Component& c) { Engine::Guard(&c, "LateUpdate", [&] { c.LateUpdate(); }); });
}

void Lifecycle::RunFixedSteps() {
    EngineState& e = E();
    e.fixedAccumulator += Time::deltaTime();
    const double step = Time::fixedDeltaTime();
    // With a step of 0.02 and a frame of 0.05, two steps run and 0.01 is carried over. The small
    // tolerance lets a remainder that rounding left just short of a step still count as one.
    while (e.fixedAccumulator + 1e-9 >= step) {
        e.fixedAccumulator -= step;
        Time::inFixedStep_ = true;
        ForEachHooked(kFixedUpdateHook,
                      [](Component& c) { Engine::Guard(&c, "FixedUpdate", [&] { c.FixedUpdate(); }); });
        for (EngineModule* m : e.modules) m->FixedStep(static_cast<float>(step));
        Time::inFixedStep_ = false;
        for (EngineModule* m : e.modules) m->DeliverNotices();
    }
}

namespace engine_internal {
// Only moves due targets to the destroy queue; ProcessDestroyQueue does the destroying. Entries
// whose target is already gone are dropped.
void RunDelayedDestroys() {
    auto& list = E().delayedDestroys;
    for (auto it = list.begin(); it != list.end();) {
        if (!it->target) {
            it = list.erase(it);
        } else if (Time::time() + kTimeSlack >= it->dueAt) {
            E().destroyQueue.push_back(it->target);
            it = list.erase(it);
        } else {
            ++it;
        }
    }
}
}  // namespace engine_internal
