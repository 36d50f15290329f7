#pragma once
#include "platform/gl/Gl.h"

#include <string>
#include <vector>

#include "platform/gl/FlatVertex.h"
#include "platform/gl/FontAtlas.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/GlyphLayout.h"

class Canvas;
class Transform;

/// Draws every canvas over the scene, in sorting order, each in tree order: images as rounded
/// shapes with their alpha (and drop shadows), texts through the glyph atlas. Positions are
/// the objects' world positions, which the canvas layout makes screen pixels. The subtrees of
/// a canvas's overlays (OverlayLayer) come after the rest of that canvas. The whole interface
/// goes out in one draw call.
class InterfaceRenderer {
public:
    /// Draws with `flat`, the flat program the scene renderer built (one program for both: it
    /// sets every uniform it reads before drawing).
    bool Init(const GlProgram& flat);
    void Draw(int width, int height, const FontAtlas& font);

private:
    void DrawCanvas(const Canvas& canvas, const FontAtlas& font);
    /// Draws `node` and its subtree; with `liftOverlays`, an overlay met on the way is put
    /// aside (with the alpha it inherits) to be drawn after the canvas.
    void DrawNode(const Transform& node, float alpha, const FontAtlas& font, bool liftOverlays);
    void Shape(const glm::mat4& world, glm::vec2 min, glm::vec2 size, const Color& top, const Color& bottom,
               float radius, float softness);

    const GlProgram* flat_ = nullptr;
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<FlatVertex> vertices_;  // the whole interface of a frame, in drawing order
    std::vector<Canvas*> order_;
    struct Lifted {
        const Transform* node;
        float alpha;
    };
    std::vector<Lifted> lifted_;  // the overlays of the canvas being drawn, in tree order
    GlyphLayout mesher_;
    glm::mat4 screen_{1.0f};
};
