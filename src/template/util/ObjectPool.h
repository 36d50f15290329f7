#pragma once
#include <deque>
#include <string>
#include <unordered_map>

#include "platform/objects/Component.h"
#include "platform/objects/Object.h"

class GameObject;

namespace SO {

/// A pool of whole scene objects in one first-in-first-out queue per object name. Objects come
/// back under the name they were made with, so copies of one template share a queue (and so do
/// two templates with the same name).
class ObjectPool final : public Component {
public:
    /// The registered pool: the first one created while none is alive.
    static inline Ref<ObjectPool> Instance;

    /// The oldest pooled object named like `sceneObject`, activated; a new copy of `sceneObject`
    /// when there is none.
    GameObject& GetSceneObject(const GameObject& sceneObject);
    /// Queues the object under its name and deactivates it; an object already queued stays
    /// queued once.
    void PoolSceneObject(GameObject& sceneObject);

    /// Objects waiting under `name`.
    int PooledCount(const std::string& name) const;

protected:
    void Awake() override;

private:
    GameObject& CreateNewObject(const GameObject& sceneObject);
    std::unordered_map<std::string, std::deque<Ref<GameObject>>> objectPool;
};

}  // namespace SO
