#pragma once
#include "platform/physics/Collider.h"
#include "platform/scenes/Reflection.h"

/// A box of `size` (local units, scaled by the transform) around `center`.
class BoxCollider final : public Collider {
public:
    BoxCollider();
    static void Reflect(Fields<BoxCollider>& f);

    glm::vec3 size() const { return size_; }
    /// Negative components count as positive; a change takes effect at the next step or query.
    void setSize(const glm::vec3& size);

private:
    glm::vec3 size_{1.0f};
};
