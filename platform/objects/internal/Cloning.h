#pragma once
#ifndef BALLCHAIN_ENGINE_INTERNALS
#error \
    "platform/objects/internal/Cloning.h is internal to the engine: only platform/ code, its tests and benchmarks may include it; game code uses the public headers of platform/objects/"
#endif
// Engine-internal: copying object hierarchies through the reflection tables.
#include <memory>
#include <vector>

class Component;
class GameObject;
struct CopyContext;
struct TypeInfo;

class Cloning {
public:
    /// Copies `original` and its descendants (parents first), with every registered component
    /// and its stored fields; references into the original point into the copy. The copies are
    /// in no scene and have run no hook. Throws std::logic_error for an unregistered component.
    static std::vector<std::unique_ptr<GameObject>> CloneHierarchy(const GameObject& original);

private:
    struct Pending {
        const Component* original;
        Component* copy;
        const TypeInfo* type;
    };
    static void CopyNode(const GameObject& original, GameObject* parent, CopyContext& ctx,
                         std::vector<std::unique_ptr<GameObject>>& out, std::vector<Pending>& components);
};
