#pragma once

/// Marks a track piece the chain interacts with. It has no operations.
class IInteractable {
public:
    virtual ~IInteractable() = default;
};
