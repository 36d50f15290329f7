/*
 * Creates running copies of objects or templates. Each Instantiate overload clones the hierarchy
 * and chooses the pose and parent, then Place attaches the copies to a scene, sets the pose and
 * activates them.
 */
#include "platform/scenes/SceneObjects.h"

#include "platform/loop/internal/Lifecycle.h"
#include "platform/objects/internal/Cloning.h"
#include "platform/scenes/internal/SceneCommit.h"

namespace {
// Places a cloned hierarchy in a scene, under `parent` if given, and runs its creation steps.
GameObject& Place(std::vector<std::unique_ptr<GameObject>> copies, Transform* parent, const glm::vec3* position,
                  const glm::quat* rotation) {
    // Remains valid after the move below, since only the owning pointers change hands.
    GameObject& root = *copies.front();
    root.setName(root.name() + "(Clone)");
    // The copy joins its parent's scene; without a parent, or with one outside any scene, it goes
    // to the active scene.
    Scene& scene = parent && parent->gameObject().scene() ? *parent->gameObject().scene() : Engine::ActiveScene();
    SceneCommit::Attach(std::move(copies), scene, parent);
    // The pose is set after attaching, as it is relative to the world, and before Activate, so
    // creation steps see it.
    if (position) root.transform().setPosition(*position);
    if (rotation) root.transform().setRotation(*rotation);
    SceneCommit::Activate(root);
    return root;
}
}  // namespace

GameObject& Instantiate(const GameObject& original) {
    const glm::vec3 p = original.transform().position();
    const glm::quat q = original.transform().rotation();
    return Place(Cloning::CloneHierarchy(original), nullptr, &p, &q);
}

GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    return Place(Cloning::CloneHierarchy(original), parent, &position, &rotation);
}

GameObject& Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    // Null pointers skip both setters, so the copy keeps its local pose under the new parent.
    if (!worldPositionStays) return Place(Cloning::CloneHierarchy(original), parent, nullptr, nullptr);
    const glm::vec3 p = original.transform().position();
    const glm::quat q = original.transform().rotation();
    return Place(Cloning::CloneHierarchy(original), parent, &p, &q);
}
