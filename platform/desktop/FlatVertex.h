#pragma once
#include "platform/Math.h"

/// Vertex of the flat program (interface shapes, text, lines): see shaders::kFlatVertex.
struct FlatVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
    glm::vec2 extra;  // text: (boldness, outline width) as distance-field offsets
};

/// Points the bound vertex array's attributes 0..3 at FlatVertex fields (the bound array buffer).
void SetupFlatAttributes();
