#pragma once
#include <memory>

#include "platform/objects/Component.h"
#include "platform/scenes/Reflection.h"
#include "util/ObjectPoolMorv.h"
#include "util/PoolObject.h"

namespace SO::ObjectPoolButBetter {

/// Pulls a cube from its pool at its own position on each press of mouse button 0, and a sphere
/// on each press of button 1. The two pools are shared by every spawner and made again whenever
/// a spawner is enabled (5 cubes in advance, no spheres).
class SpawnerExample final : public Component {
public:
    static void Reflect(Fields<SpawnerExample>& f);

    static ObjectPoolMorv<PoolObject>* CubePool() { return _cubePool.get(); }
    static ObjectPoolMorv<PoolObject>* SpherePool() { return _spherePool.get(); }

protected:
    void OnEnable() override;
    void Update() override;

private:
    // The pools outlive the spawner that made them, so their callbacks hold no spawner.
    static void OnPullCube(PoolObject&) {}
    static void OnPushCube(PoolObject&) {}
    static void Spawn(ObjectPoolMorv<PoolObject>* pool, const char* templateField, const glm::vec3& at);

    Ref<GameObject> cubeTemplate;
    Ref<GameObject> sphereTemplate;
    static inline std::unique_ptr<ObjectPoolMorv<PoolObject>> _cubePool;
    static inline std::unique_ptr<ObjectPoolMorv<PoolObject>> _spherePool;
};

}  // namespace SO::ObjectPoolButBetter
