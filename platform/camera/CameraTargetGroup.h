#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"
#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/scenes/Reflection.h"

class Transform;

/// The set of objects a camera keeps in frame. Each member has a weight (how strongly it pulls
/// the centre; 0 leaves it out) and a radius (how much room it needs around its position).
/// Members whose objects were destroyed without being removed are skipped, and dropped at the
/// group's next frame. Once per frame the group's own object moves to the centre of its members.
///
/// Scene files: {"type": "CameraTargetGroup", "members": [{"target": "Chain", "weight": 1, "radius": 2}]}.
class CameraTargetGroup final : public Component {
public:
    struct Member {
        Ref<Transform> target;
        float weight = 1.0f;
        float radius = 1.0f;
    };
    struct Sphere {
        glm::vec3 center{0.0f};
        float radius = 0.0f;
    };

    static void Reflect(Fields<CameraTargetGroup>& f);

    /// Adds `target` with the given weight and radius; a target already in the group stays as it is.
    void AddMember(Transform& target, float weight, float radius);
    /// Removes `target`; does nothing when it is not a member.
    void RemoveMember(Transform& target);
    /// Index of `target` among the members, or -1.
    int FindMember(const Transform& target) const;

    /// The members as listed, destroyed ones included until the next frame.
    const std::vector<Member>& members() const { return members_; }
    /// Number of members whose objects still exist and whose weight is above 0.
    int liveCount() const;
    bool IsEmpty() const { return liveCount() == 0; }
    /// The weighted centre of the live members and the radius that holds every one of them with
    /// its own radius; the group's own position and radius 0 when none is live.
    Sphere BoundingSphere() const;

protected:
    void LateUpdate() override;

private:
    /// Makes `places_` say where each live target is listed, if it does not already.
    void IndexMembers() const;
    /// Brings the places of the members from `from` on up to date after members before them left.
    void Renumber(std::size_t from);
    /// Drops the members whose objects have been destroyed.
    void DropDestroyedMembers();
    /// The sum of the live members' weights, and their weighted centre in `centre` when it is
    /// above 0 (`centre` is left alone otherwise).
    float WeightedCentre(glm::vec3& centre) const;

    std::vector<Member> members_;
    // The first place of each live target in members_, by instance id, so that a group of
    // thousands of balls adds, finds and removes a member without searching the list. Built
    // from the list on first use (data files fill the list directly), then kept up to date.
    mutable std::unordered_map<std::uint64_t, std::size_t> places_;
    mutable std::size_t placesCover_ = 0;  // members_.size() when places_ was last right
    mutable bool placesValid_ = false;
};

/// Members in data files: {"target": "Path/To/Object", "weight": 1, "radius": 1}.
template <>
struct FieldCodec<CameraTargetGroup::Member> {
    static const char* Name() { return "camera target"; }
    static void Read(const Json& j, CameraTargetGroup::Member& v, ReadContext& ctx);
    static Json Write(const CameraTargetGroup::Member& v);
    static void Copy(const CameraTargetGroup::Member& src, CameraTargetGroup::Member& dst, const CopyContext& ctx);
};
