#pragma once
#include "platform/physics/Collider.h"
#include "platform/scenes/Reflection.h"

/// A capsule around `center`: `height` is the full length including both caps, along the local
/// axis `direction` (0 = x, 1 = y, 2 = z). A height below 2 × radius makes a sphere.
class CapsuleCollider final : public Collider {
public:
    CapsuleCollider();
    static void Reflect(Fields<CapsuleCollider>& f);
    /// Refuses a negative or non-finite radius from a data file.
    void ValidateLoaded() const override;

    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    int direction() const { return direction_; }
    /// 0, 1 or 2; other values are refused with an error.
    void setDirection(int axis);

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};
