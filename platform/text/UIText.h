#pragma once
#include "platform/text/TextLabel.h"

/// An interface text: a TextLabel meant for a Canvas (the same drawing and fields).
class UIText final : public TextLabel {
public:
    static void Reflect(Fields<UIText>& f) { ReflectLabel(f); }
};
