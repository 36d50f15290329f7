/*
 * Keeps a weighted list of transforms and moves the group to their weighted centre after dropping
 * destroyed ones. Look-ups go through places_, a map from a target's instance id to its first
 * index in members_. The map is rebuilt when it is not valid or placesCover_ differs from the
 * member count, so code that changes the list must keep the three in step.
 */
#include "platform/camera/CameraTargetGroup.h"

#include <algorithm>

#include "platform/objects/Transform.h"

BALLCHAIN_COMPONENT(CameraTargetGroup);

void CameraTargetGroup::Reflect(Fields<CameraTargetGroup>& f) { f.Field("members", &CameraTargetGroup::members_); }

void CameraTargetGroup::AddMember(Transform& target, float weight, float radius) {
    // Adding a listed target again leaves its weight and radius as they were. The look-up also
    // brings the index up to date, so the new entry can simply be added.
    if (FindMember(target) >= 0) return;
    places_.emplace(target.instanceId(), members_.size());
    members_.push_back({Ref<Transform>(target), weight, radius});
    placesCover_ = members_.size();
}

void CameraTargetGroup::RemoveMember(Transform& target) {
    const int index = FindMember(target);
    if (index < 0) return;
    // The map entry goes first; if the list holds the target a second time, Renumber then enters
    // that later place.
    places_.erase(target.instanceId());
    members_.erase(members_.begin() + index);
    Renumber(index);  // the members after it moved up
}

int CameraTargetGroup::FindMember(const Transform& target) const {
    IndexMembers();
    const auto it = places_.find(target.instanceId());
    if (it == places_.end() || !members_[it->second].target.Names(target)) return -1;
    return static_cast<int>(it->second);
}

// Members from `from` on may have moved to lower places: each live target's first place is
// brought down to where it is now listed. Entries are updated, not made again, so a chain
// that loses balls every frame allocates nothing here.
void CameraTargetGroup::Renumber(std::size_t from) {
    if (!placesValid_) return;  // built afresh on the next look-up
    for (std::size_t i = from; i < members_.size(); ++i) {
        const std::uint64_t id = members_[i].target.instanceId();
        if (id == 0) continue;
        const auto [it, added] = places_.try_emplace(id, i);
        // After B is removed from A, B, C, the entry for C drops from 2 to 1. An entry that is
        // already lower belongs to an earlier duplicate and stays.
        if (!added && it->second > i) it->second = i;
    }
    placesCover_ = members_.size();
}

void CameraTargetGroup::IndexMembers() const {
    if (placesValid_ && placesCover_ == members_.size()) return;
    places_.clear();
    // A destroyed target needs no place: no live transform has its instance id.
    for (std::size_t i = 0; i < members_.size(); ++i)
        if (const Transform* t = members_[i].target.get()) places_.emplace(t->instanceId(), i);
    placesCover_ = members_.size();
    placesValid_ = true;
}

// Counts the members that pull on the centre, so a live target with zero weight is left out.
int CameraTargetGroup::liveCount() const {
    return static_cast<int>(
        std::count_if(members_.begin(), members_.end(), [](const Member& m) { return m.target && m.weight > 0.0f; }));
}

// The centre is the weighted mean, not that of the smallest enclosing sphere. Take targets at x 0
// (weight 1, radius 1) and x 4 (weight 3, radius 0.5): the centre is x 3, and the radius is max(3
// + 1, 1 + 0.5) = 4. Without weighted live members the result is the group's own position with
// radius 0.
CameraTargetGroup::Sphere CameraTargetGroup::BoundingSphere() const {
    Sphere sphere;
    if (!(WeightedCentre(sphere.center) > 0.0f)) return {transform().position(), 0.0f};
    for (const Member& m : members_) {
        const Transform* t = m.target.get();
        if (!t || m.weight <= 0.0f) continue;
        sphere.radius = std::max(sphere.radius, glm::length(t->position() - sphere.center) + std::max(m.radius, 0.0f));
    }
    return sphere;
}

// Returns the total weight and leaves the centre untouched when that is zero, so callers must test
// the result before using the centre.
float CameraTargetGroup::WeightedCentre(glm::vec3& centre) const {
    glm::vec3 sum(0.0f);
    float weights = 0.0f;
    for (const Member& m : members_) {
        const Transform* t = m.target.get();
        if (!t || m.weight <= 0.0f) continue;
        sum += t->position() * m.weight;
        weights += m.weight;
    }
    if (weights > 0.0f) centre = sum / weights;
    return weights;
}

void CameraTargetGroup::DropDestroyedMembers() {
    std::size_t first = members_.size();
    for (std::size_t i = 0; i < members_.size(); ++i)
        if (!members_[i].target) {
            // Map entries are removed while the members are still there to supply their ids.
            places_.erase(members_[i].target.instanceId());
            first = std::min(first, i);
        }
    // Nothing was destroyed, so the list and its index stay as they are.
    if (first == members_.size()) return;
    std::erase_if(members_, [](const Member& m) { return !m.target; });
    // Members before the first gap kept their places, so renumbering starts there.
    Renumber(first);
}

void CameraTargetGroup::LateUpdate() {
    DropDestroyedMembers();
    // The group follows the centre alone: the radius is for the cameras that frame it.
    glm::vec3 centre;
    // Without weighted live targets the group stays where it last was.
    if (WeightedCentre(centre) > 0.0f) transform().setPosition(centre);
}

// The target is required; a weight or radius left out keeps the value already in v. Unknown keys
// throw, so a misspelt setting is reported rather than ignored.
void FieldCodec<CameraTargetGroup::Member>::Read(const Json& j, CameraTargetGroup::Member& v, ReadContext& ctx) {
    if (!j.is_object() || !j.contains("target")) field_detail::Fail("an object with a target, weight and radius", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "target")
            FieldCodec<Ref<Transform>>::Read(*it, v.target, ctx);
        else if (it.key() == "weight")
            FieldCodec<float>::Read(*it, v.weight, ctx);
        else if (it.key() == "radius")
            FieldCodec<float>::Read(*it, v.radius, ctx);
        else
            throw DataError("unknown key '" + it.key() + "' in a camera target (target, weight, radius)");
    }
}

Json FieldCodec<CameraTargetGroup::Member>::Write(const CameraTargetGroup::Member& v) {
    return Json{{"target", FieldCodec<Ref<Transform>>::Write(v.target)}, {"weight", v.weight}, {"radius", v.radius}};
}

void FieldCodec<CameraTargetGroup::Member>::Copy(const CameraTargetGroup::Member& src, CameraTargetGroup::Member& dst,
                                                 const CopyContext& ctx) {
    // The reference is copied by its own codec, which receives the copy context; the two numbers
    // need no such handling.
    FieldCodec<Ref<Transform>>::Copy(src.target, dst.target, ctx);
    dst.weight = src.weight;
    dst.radius = src.radius;
}
