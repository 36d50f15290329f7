#pragma once
#include <functional>

#include "platform/objects/Component.h"
#include "util/IPool.h"

namespace SO::ObjectPoolButBetter {

/// The ready-made poolable item: it returns itself to its pool when asked or when its object is
/// deactivated (by anything) after a pull.
class PoolObject final : public Component, public IPoolable<PoolObject> {
public:
    void Initialize(std::function<void(PoolObject&)> returnAction) override;
    void ReturnToPool() override;

protected:
    void OnDisable() override;

private:
    std::function<void(PoolObject&)> returnToPool;
};

}  // namespace SO::ObjectPoolButBetter
