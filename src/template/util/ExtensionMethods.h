#pragma once
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/objects/GameObject.h"

class Transform;

namespace MorvGames::Utils {

/// Small operations on transforms, scene objects and lists; each takes the thing it acts on
/// first. Positions and rotations are world values unless the name says local.
class ExtensionMethods {
public:
    ExtensionMethods() = delete;

    /// `v` with each component replaced by the matching value where one is given.
    static glm::vec3 GetAxisPosition(glm::vec3 v, std::optional<float> x = {}, std::optional<float> y = {},
                                     std::optional<float> z = {});
    /// Sets the world position to GetAxisPosition(world position, x, y, z).
    static void ChangeAxisPos(Transform& transform, std::optional<float> x = {}, std::optional<float> y = {},
                              std::optional<float> z = {});
    /// Puts the object on the ground plane: world y = 0, x and z kept.
    static void ChangeAxisPosFlat(Transform& transform);
    /// Unit vector from `source` to `target`; zero when they are 0.00001 or less apart.
    static glm::vec3 GetDirectionBetween(const Transform& source, const Transform& target);
    /// World position 0, world rotation identity, local scale 1.
    static void ResetTransformation(Transform& transform);
    /// Instantiates `go` at `pos` / `rotation` (world), then parents it under `parent` keeping its
    /// world pose. The subject transform takes no part (it only carries the call).
    static void SpawnAndSetParent(Transform& transform, Transform& parent, const GameObject& go, const glm::vec3& pos,
                                  const glm::quat& rotation);
    /// Asks the engine to destroy every child's object, last child first; they go at the end of
    /// the frame, so they are still children while this runs.
    static void DestroyChildren(Transform& transform);
    /// A new list sorted by ascending distance from `center`; equal distances keep their order.
    static std::vector<Transform*> OrderByDistance(const std::vector<Transform*>& listToOrder, const Transform& center);
    /// Re-parents every child of `from` under `to`, in their order, keeping their world poses;
    /// they end as the last children of `to`.
    static void MoveChildren(GameObject& from, GameObject& to);

    /// The object's T, adding one when it has none.
    template <class T>
    static T& GetOrAddComponent(GameObject& sceneObject) {
        if (T* found = sceneObject.GetComponent<T>()) return *found;
        return sceneObject.AddComponent<T>();
    }
    /// Whether the object has a live T.
    template <class T>
    static bool HasComponent(const GameObject& sceneObject) {
        return sceneObject.GetComponent<T>() != nullptr;
    }

    /// An element at a random index (the engine's generator). An empty list is refused with
    /// std::out_of_range, never read out of bounds.
    template <class T>
    static T& GetRandomItemFromList(std::vector<T>& list) {
        if (list.empty()) throw std::out_of_range("Cannot pick a random item from an empty list");
        return list[static_cast<std::size_t>(Random::Range(0, static_cast<int>(list.size())))];
    }
    /// A new list holding the elements from the last to the first.
    template <class T>
    static std::vector<T> GetReversedListMembers(const std::vector<T>& listToReverse) {
        return std::vector<T>(listToReverse.rbegin(), listToReverse.rend());
    }
    /// Removes and returns the element at a random index; an empty list throws std::out_of_range
    /// "Cannot remove a random item from an empty list" and stays empty.
    template <class T>
    static T RemoveRandom(std::vector<T>& list) {
        if (list.empty()) throw std::out_of_range("Cannot remove a random item from an empty list");
        const auto index = static_cast<std::ptrdiff_t>(Random::Range(0, static_cast<int>(list.size())));
        T item = std::move(list[static_cast<std::size_t>(index)]);
        list.erase(list.begin() + index);
        return item;
    }
    /// Fisher-Yates shuffle in place: for i from the last index down to 1, swap i with a
    /// uniform j in 0..i, one draw per index in that order (a seeded generator repeats it).
    template <class T>
    static void ShuffleList(std::vector<T>& list) {
        for (int i = static_cast<int>(list.size()) - 1; i >= 1; --i) {
            const int j = Random::Range(0, i + 1);
            std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
        }
    }
};

}  // namespace MorvGames::Utils
