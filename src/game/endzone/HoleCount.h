#pragma once
#include "platform/Math.h"
#include "platform/objects/Object.h"
#include "platform/text/TextLabel.h"

/// The count of balls an end-zone hole has caught, on a label of its own that shows from the
/// first ball on and pops at every one.
class HoleCount {
public:
    /// Uses `label` (may be empty: then only counts); hides it until the first ball.
    void Bind(TextLabel* label);
    /// One ball more: the label shows the new count and punches its scale.
    void Add();
    int count() const { return count_; }

private:
    Ref<TextLabel> label_;
    glm::vec3 restScale_{1.0f};
    int count_ = 0;
};
