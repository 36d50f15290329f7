#pragma once

/// The one definition of the player's hold, asked by everything that reacts to it (the chain's
/// speed, the hint zones): the primary pointer (mouse button 0, or the first finger) held in a
/// press that did not begin on an interface control, or the Space key held. A press that began
/// on a button stays the button's even once the pointer has left it.
class HoldInput {
public:
    /// Whether the player holds in this frame.
    static bool IsHeld();
    /// Whether the hold began in this frame (held now, not at the end of the last frame).
    static bool Began();
    /// Whether the hold ended in this frame (not held now, held at the end of the last frame).
    static bool Ended();
};
