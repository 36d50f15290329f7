#pragma once
#include "platform/Math.h"

/// Vertex of the flat program (interface shapes, text, lines): see shaders::kFlatVertex. Every
/// setting a piece needs travels with its vertices, so shapes and texts of any kind go out in
/// one draw call, in the order they were added.
struct FlatVertex {
    /// What the fragment shader does with the vertex.
    enum Mode : int { kShape = 0, kText = 1, kColor = 2 };
    glm::vec3 position;
    glm::vec2 uv;  // shape: position from its centre, pixels; text: atlas coordinates
    glm::vec4 color;
    glm::vec2 extra;            // text: (boldness, outline width) as distance-field offsets
    glm::vec4 shape{0.0f};      // shape: (half width, half height, corner radius, edge softness)
    glm::vec4 outline{0.0f};    // text: outline colour
    float mode = float(kText);  // a Mode
};

/// Points the bound vertex array's attributes 0..6 at FlatVertex fields (the bound array buffer).
void SetupFlatAttributes();
