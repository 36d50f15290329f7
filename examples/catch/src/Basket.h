#pragma once
#include "platform/objects/Component.h"
#include "platform/physics/Collider.h"
#include "platform/scenes/Reflection.h"

/// The player's basket: dragged left and right along the ground (the template's hold-to-move
/// input aid), it catches the fruit that falls into its trigger.
class Basket final : public Component {
public:
    static void Reflect(Fields<Basket>& f);

protected:
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

private:
    float reach = 3.5f;   // how far from the middle it goes, either way
    float speed = 30.0f;  // world units per pixel of drag per second
};
