#pragma once
#include "platform/physics/Collider.h"
#include "platform/scenes/Reflection.h"

/// A sphere of `radius` around `center`, scaled by the largest axis of the transform's scale.
class SphereCollider final : public Collider {
public:
    SphereCollider();
    static void Reflect(Fields<SphereCollider>& f);
    /// Refuses a negative or non-finite radius from a data file.
    void ValidateLoaded() const override;

    float radius() const { return radius_; }
    void setRadius(float radius);

private:
    float radius_ = 0.5f;
};
