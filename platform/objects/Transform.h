#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/objects/Component.h"

/// Position, rotation and scale of a scene object, relative to its parent, and the hierarchy.
/// World values are computed from the parent chain when first read and kept until this
/// transform or one of its parents changes. A NaN or infinite value is refused: the transform
/// keeps its value and the first refusal is logged with the object.
class Transform final : public Component {
public:
    Transform();
    ~Transform() override;

    glm::vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(const glm::vec3& p);
    glm::quat localRotation() const { return localRotation_; }
    void setLocalRotation(const glm::quat& q);
    glm::vec3 localScale() const { return localScale_; }
    void setLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const { return Math::EulerAngles(localRotation_); }
    void setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(Math::Euler(degrees)); }

    glm::vec3 position() const;
    void setPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void setRotation(const glm::quat& q);
    /// World Euler angles in degrees, each in [0, 360).
    glm::vec3 eulerAngles() const { return Math::EulerAngles(rotation()); }
    void setEulerAngles(const glm::vec3& degrees) { setRotation(Math::Euler(degrees)); }
    /// Scale in world space, ignoring rotation (product of the local scales up the chain).
    glm::vec3 lossyScale() const;
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    glm::vec3 forward() const { return rotation() * Math::Forward; }
    glm::vec3 right() const { return rotation() * Math::Right; }
    glm::vec3 up() const { return rotation() * Math::Up; }

    /// Matrix from this object's local space to world space.
    glm::mat4 localToWorldMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

    /// Moves by `delta` in world space.
    void Translate(const glm::vec3& delta) { setPosition(position() + delta); }
    /// Rotates by Euler angles in degrees about the object's own axes.
    void Rotate(const glm::vec3& degrees) { setLocalRotation(localRotation_ * Math::Euler(degrees)); }
    /// Rotates by `degrees` about `axis` in the object's own space; the same turn as
    /// RotateAround(position(), TransformDirection(axis), degrees), without going through world space.
    void Rotate(const glm::vec3& axis, float degrees) {
        setLocalRotation(localRotation_ * Math::AngleAxis(degrees, axis));
    }
    /// Rotates about `axis` (world) through `point` (world) by `degrees`.
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = Math::Up);

    Transform* parent() const { return parent_; }
    /// Makes `parent` (null = top level of the scene) the parent. With worldPositionStays the
    /// world pose is kept; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    /// The child at `index`; throws std::out_of_range for a bad index.
    Transform& GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    /// Index among its siblings (or among the scene's top-level objects).
    int GetSiblingIndex() const;
    Transform& root();
    bool IsChildOf(const Transform& other) const;
    /// Direct child by name, or a path of names separated by '/'; null when missing.
    Transform* Find(const std::string& path) const;

    /// Grows whenever this transform or one of its parents is set directly (not when read), so
    /// backends such as physics can tell that a pose was changed from outside since they wrote it.
    std::uint64_t hierarchyVersion() const;

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    friend class Lifecycle;
    friend class SceneBuilder;
    friend class Cloning;
    friend class SceneCommit;
    void Touch() {
        ++version_;
        Invalidate();
    }
    /// Forgets the kept world values of this transform and its descendants. Wherever a child
    /// keeps a value its parent keeps one too, so this stops at a transform that keeps none.
    void Invalidate() {
        if (matrixKept_ || rotationKept_) InvalidateTree();
    }
    void InvalidateTree();
    const glm::mat4& WorldMatrix() const;
    const glm::quat& WorldRotation() const;
    std::uint64_t version_ = 0;
    mutable glm::mat4 worldMatrix_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool matrixKept_ = false, rotationKept_ = false;
    /// False (and logged, once per transform) when `values` holds a NaN or an infinity.
    bool Finite(const float* values, int count, const char* what);
    bool reportedNonFinite_ = false;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::size_t rootSlot_ = 0;  // place in its scene's roots while it is one
};
