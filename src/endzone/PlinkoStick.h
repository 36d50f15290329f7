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
/// punch scales the renderer's object (`_meshRenderer`): a look on a child of the stick
/// leaves the stick's collider its size.
class PlinkoStick final : public Component {
public:
    static void Reflect(Fields<PlinkoStick>& f);

    Material* material() const { return _material.get(); }
    /// The transform the punch scales: the renderer's.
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
    Color _defaultColor = Color::White();
    Color _transitionColor = Color::White();
    glm::vec3 _cachedScale{1.0f};
    RoutineHandle current;
};
