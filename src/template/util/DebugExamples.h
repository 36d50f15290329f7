#pragma once
#include "platform/objects/Component.h"

/// Exercises the rich-text and log operations once, before its first frame.
class DebugExamples final : public Component {
protected:
    void Start() override;
};
