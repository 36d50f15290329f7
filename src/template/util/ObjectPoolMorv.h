#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/objects/GameObject.h"
#include "platform/objects/Object.h"
#include "platform/scenes/SceneObjects.h"
#include "util/IPool.h"

namespace SO::ObjectPoolButBetter {

/// A last-in-first-out pool of T components made from one template. A pulled item is active and
/// holds the pool's Push as its return callback; a pushed one waits inactive on the stack. The
/// pool never destroys items and has no upper size.
///
/// Items keep only a handle to the pool: once the pool is gone, an item's return does nothing
/// (the item stays inactive where it is), so no item ever calls into a destroyed pool.
template <class T>
class ObjectPoolMorv final : public IPool<T> {
    static_assert(std::is_base_of_v<Component, T> && std::is_base_of_v<IPoolable<T>, T>,
                  "pooled items are components that implement IPoolable<T>");

public:
    using Callback = std::function<void(T&)>;

    /// Makes `numToSpawn` items in advance (none for 0 or less). Throws std::invalid_argument
    /// when the template carries no T.
    ObjectPoolMorv(const GameObject& pooledObject, int numToSpawn) : ObjectPoolMorv(pooledObject, {}, {}, numToSpawn) {}
    ObjectPoolMorv(const GameObject& pooledObject, Callback pullObject, Callback pushObject, int numToSpawn)
        : pullObject(std::move(pullObject)),
          pushObject(std::move(pushObject)),
          template_(pooledObject),
          anchor_(std::make_unique<Anchor>(*this)) {
        if (!pooledObject.GetComponent<T>())
            throw std::invalid_argument("the pool's template " + pooledObject.describe() +
                                        " has no component of the pooled type");
        Spawn(numToSpawn);
    }
    ObjectPoolMorv(const ObjectPoolMorv&) = delete;
    ObjectPoolMorv& operator=(const ObjectPoolMorv&) = delete;

    /// Told each item when it is pulled / pushed; may be empty.
    Callback pullObject;
    Callback pushObject;

    /// Items waiting on the stack.
    int PooledCount() const { return static_cast<int>(pooledObjects_.size()); }

    /// The top item of the stack, or a new one when the stack is empty; active, with the pool's
    /// Push as its return callback, and pullObject told. Items destroyed while they waited (a
    /// scene change) are dropped from the stack on the way.
    T& Pull() override {
        T* item = nullptr;
        while (!item && !pooledObjects_.empty()) {
            item = pooledObjects_.back().get();
            pooledObjects_.pop_back();
        }
        if (!item) item = &Make();
        item->gameObject().SetActive(true);
        // The callback holds a handle (8 bytes, stored inside the function object: no allocation).
        item->Initialize([pool = Ref<Anchor>(*anchor_)](T& t) {
            if (Anchor* live = pool.get()) live->pool.Push(t);
        });
        if (pullObject) pullObject(*item);
        return *item;
    }
    T& Pull(const glm::vec3& position) {
        T& item = Pull();
        item.transform().setPosition(position);
        return item;
    }
    T& Pull(const glm::vec3& position, const glm::quat& rotation) {
        T& item = Pull(position);
        item.transform().setRotation(rotation);
        return item;
    }
    GameObject& PullSceneObject() { return Pull().gameObject(); }
    GameObject& PullSceneObject(const glm::vec3& position) { return Pull(position).gameObject(); }
    GameObject& PullSceneObject(const glm::vec3& position, const glm::quat& rotation) {
        return Pull(position, rotation).gameObject();
    }

    /// Stacks the item, tells pushObject and deactivates it. An item already on the stack is left
    /// alone, so an item returned twice (its ReturnToPool, then its own disable handler) is
    /// stacked once.
    void Push(T& t) override {
        if (std::find(pooledObjects_.begin(), pooledObjects_.end(), &t) != pooledObjects_.end()) return;
        pooledObjects_.emplace_back(t);
        if (pushObject) pushObject(t);
        t.gameObject().SetActive(false);
    }

private:
    // The pool's identity for handles; it dies with the pool.
    struct Anchor final : Object {
        explicit Anchor(ObjectPoolMorv& p) : pool(p) {}
        ObjectPoolMorv& pool;
    };

    T& Make() {
        GameObject& made = Instantiate(template_.Require());
        return *made.GetComponent<T>();
    }
    void Spawn(int numToSpawn) {
        for (int i = 0; i < numToSpawn; ++i) {
            T& item = Make();
            pooledObjects_.emplace_back(item);
            item.gameObject().SetActive(false);
        }
    }

    std::vector<Ref<T>> pooledObjects_;
    Ref<const GameObject> template_;
    std::unique_ptr<Anchor> anchor_;
};

}  // namespace SO::ObjectPoolButBetter
