#pragma once
#include "platform/Math.h"
#include "platform/loop/Routine.h"
#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scenes/Reflection.h"

/// A peg of the board: anything that hits it (or the E key) makes it punch its scale and flash,
/// then fade back to its resting colour. Each stick colours its own copy of the material. The
/// punch scales `_look`, a child that carries the stick's look, so that the stick's collider
/// keeps its size; without one it scales the stick itself.
class PlinkoStick final : public Component {
public:
    static void Reflect(Fields<PlinkoStick>& f);

    Material* material() const { return _material.get(); }
    /// The transform the punch scales: `_look`, or the stick's own.
    Transform& look() const;

protected:
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;
    void ValidateLoaded() const override;

private:
    void ColorBlink();
    Routine Blink();

    Ref<Material> _material;
    Ref<MeshRenderer> _meshRenderer;
    Ref<Transform> _look;  // optional
    Color _defaultColor = Color::White();
    Color _transitionColor = Color::White();
    glm::vec3 _cachedScale{1.0f};
    RoutineHandle current;
};
