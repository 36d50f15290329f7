#pragma once
#include "platform/objects/Component.h"
#include "platform/scenes/Reflection.h"

class GameObject;

/// Lifts its object's subtree above the rest of its canvas: the subtree is drawn after every
/// other widget of the canvas and takes pointer presses before them, while keeping its place in
/// the tree. For a menu whose place in a fixed widget tree lies below the HUD, so that its veil
/// dims the HUD too and a press on the HUD area reaches the veil. Several overlays of a canvas
/// stack in tree order; an overlay inside another is drawn with it, in tree order.
class OverlayLayer final : public Component {
public:
    static void Reflect(Fields<OverlayLayer>&) {}

    /// Whether `object` carries an enabled overlay.
    static bool Lifts(const GameObject& object);
};
