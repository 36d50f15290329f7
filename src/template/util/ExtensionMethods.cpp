/*
 * Stateless helpers for placing, resetting, spawning, reparenting and sorting transforms. The axis
 * helpers build on one another: flattening calls the axis setter, which merges the given axes into
 * the current position.
 */
#include "util/ExtensionMethods.h"

#include <utility>

#include "platform/objects/Transform.h"
#include "platform/scenes/SceneObjects.h"

namespace MorvGames::Utils {

glm::vec3 ExtensionMethods::GetAxisPosition(glm::vec3 v, std::optional<float> x, std::optional<float> y,
                                            std::optional<float> z) {
    // An absent axis keeps its old value: (1, 2, 3) with only y = 5 gives (1, 5, 3).
    return {x.value_or(v.x), y.value_or(v.y), z.value_or(v.z)};
}

void ExtensionMethods::ChangeAxisPos(Transform& transform, std::optional<float> x, std::optional<float> y,
                                     std::optional<float> z) {
    transform.setPosition(GetAxisPosition(transform.position(), x, y, z));
}

void ExtensionMethods::ChangeAxisPosFlat(Transform& transform) {
    const glm::vec3 p = transform.position();
    ChangeAxisPos(transform, p.x, 0.0f, p.z);
}

glm::vec3 ExtensionMethods::GetDirectionBetween(const Transform& source, const Transform& target) {
    const glm::vec3 d = target.position() - source.position();
    const float length = glm::length(d);
    // Points that nearly coincide give a zero vector instead of a division by a length near zero.
    return length > 0.00001f ? d / length : glm::vec3(0.0f);
}

void ExtensionMethods::ResetTransformation(Transform& transform) {
    // The quaternion takes w first, so this is the identity rotation. The scale reset after it is
    // local.
    transform.SetPositionAndRotation(glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform.setLocalScale(glm::vec3(1.0f));
}

void ExtensionMethods::SpawnAndSetParent(Transform&, Transform& parent, const GameObject& go, const glm::vec3& pos,
                                         const glm::quat& rotation) {
    GameObject& made = Instantiate(go, pos, rotation);
    made.transform().SetParent(&parent, true);
}

void ExtensionMethods::DestroyChildren(Transform& transform) {
    // Counts down so the remaining indexes stay valid even if a child leaves the list at once.
    for (int i = transform.childCount() - 1; i >= 0; --i) Destroy(transform.GetChild(i).gameObject());
}

std::vector<Transform*> ExtensionMethods::OrderByDistance(const std::vector<Transform*>& listToOrder,
                                                          const Transform& center) {
    const glm::vec3 c = center.position();
    std::vector<std::pair<float, Transform*>> keyed;
    keyed.reserve(listToOrder.size());
    // Each distance is measured once here, not again in every comparison of the sort.
    for (Transform* t : listToOrder) keyed.emplace_back(glm::distance(c, t->position()), t);
    // A stable sort keeps equally distant transforms in their input order; the caller's list is
    // left unchanged.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Transform*> ordered;
    ordered.reserve(keyed.size());
    for (const auto& [distance, t] : keyed) ordered.push_back(t);
    return ordered;
}

void ExtensionMethods::MoveChildren(GameObject& from, GameObject& to) {
    const std::vector<Transform*> children = from.transform().children();  // snapshot: the list changes below
    for (Transform* child : children) child->SetParent(&to.transform(), true);
}

}  // namespace MorvGames::Utils
