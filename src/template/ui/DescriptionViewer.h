#pragma once
#include <string>

#include "platform/objects/Component.h"
#include "platform/scenes/Reflection.h"

/// Holds a note for whoever edits the scene (a text area of 25 to 40 lines in the editor).
/// Nothing reads it.
class DescriptionViewer final : public Component {
public:
    static void Reflect(Fields<DescriptionViewer>& f);

    std::string description;
};
