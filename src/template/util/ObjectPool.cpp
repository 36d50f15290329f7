/*
 * Recycles scene objects through queues keyed by object name. PoolSceneObject parks an object at
 * the back of its queue, GetSceneObject takes from the front, and a copy is made when the queue
 * yields no live object.
 */
#include "util/ObjectPool.h"

#include <algorithm>

#include "platform/objects/GameObject.h"
#include "platform/scenes/Reflection.h"
#include "platform/scenes/SceneObjects.h"

namespace SO {
BALLCHAIN_COMPONENT(ObjectPool);

void ObjectPool::Awake() {
    if (!Instance) Instance = this;
}

GameObject& ObjectPool::GetSceneObject(const GameObject& sceneObject) {
    // Looks up with find rather than operator[], so asking for a name that was never pooled adds
    // no empty queue.
    if (auto it = objectPool.find(sceneObject.name()); it != objectPool.end()) {
        auto& queue = it->second;
        while (!queue.empty()) {
            GameObject* oldest = queue.front().get();
            queue.pop_front();
            if (!oldest) continue;  // destroyed while it waited
            oldest->SetActive(true);
            return *oldest;
        }
    }
    return CreateNewObject(sceneObject);
}

GameObject& ObjectPool::CreateNewObject(const GameObject& sceneObject) {
    GameObject& copy = Instantiate(sceneObject);
    // The name is the queue key: without the template's own name, the copy would later be parked
    // where requests for this template don't look.
    copy.setName(sceneObject.name());
    return copy;
}

void ObjectPool::PoolSceneObject(GameObject& sceneObject) {
    auto& queue = objectPool[sceneObject.name()];
    if (std::find(queue.begin(), queue.end(), &sceneObject) == queue.end()) queue.emplace_back(sceneObject);
    sceneObject.SetActive(false);
}

int ObjectPool::PooledCount(const std::string& name) const {
    const auto it = objectPool.find(name);
    return it == objectPool.end() ? 0 : static_cast<int>(it->second.size());
}

}  // namespace SO
