/*
 * Draws the canvases as one list of triangles in a single call. Init must run before Draw, which
 * lays out the canvases, sorts them and walks each one's tree depth first, parents before
 * children. The walk only appends vertices, already in canvas space, to a shared list; the upload
 * and the draw come at the end. As there is no depth test, the order of appending alone decides
 * what covers what.
 */
#include "platform/gl/InterfaceRenderer.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/OverlayLayer.h"
#include "platform/ui/UIRect.h"

bool InterfaceRenderer::Init(const GlProgram& flat) {
    // Only the pointer is kept, so the program must outlive this renderer.
    flat_ = &flat;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    SetupFlatAttributes();
    glBindVertexArray(0);
    vertices_.reserve(8192);
    lifted_.reserve(8);
    return true;
}

void InterfaceRenderer::Draw(int width, int height, const FontAtlas& font) {
    Canvas::LayoutAll();
    order_.assign(Canvas::All().begin(), Canvas::All().end());
    // By sorting order, equal ones in creation order; an insertion sort, since std::stable_sort
    // takes a temporary buffer from the heap every frame.
    for (std::size_t i = 1; i < order_.size(); ++i)
        for (std::size_t j = i; j > 0 && order_[j - 1]->sortingOrder() > order_[j]->sortingOrder(); --j)
            std::swap(order_[j - 1], order_[j]);
    // The origin is the bottom left corner with y up; the wide depth range keeps tilted elements
    // from being clipped.
    screen_ = glm::ortho(0.0f, float(width), 0.0f, float(height), -1000.0f, 1000.0f);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    vertices_.clear();
    for (const Canvas* canvas : order_) DrawCanvas(*canvas, font);
    if (!vertices_.empty()) {
        // One call for the whole interface: within a call, pieces are drawn in the order they
        // were added, so later ones still cover earlier ones.
        flat_->Use();
        SetUniform(flat_->Uniform("uMatrix"), screen_);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, font.texture());
        SetUniform(flat_->Uniform("uAtlas"), 0);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(FlatVertex)), vertices_.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    }
    // Depth clears obey this mask too, so it is put back. The depth test stays off and blending
    // stays on.
    glDepthMask(GL_TRUE);
}

// Appends one quad. Its corners go through `world`, while their untransformed offsets from the
// centre and the half size travel along in the vertices.
void InterfaceRenderer::Shape(const glm::mat4& world, glm::vec2 min, glm::vec2 size, const Color& top,
                              const Color& bottom, float radius, float softness) {
    const glm::vec2 half = size * 0.5f;
    const glm::vec2 centre = min + half;
    const glm::vec2 local[4] = {{-half.x, half.y}, {half.x, half.y}, {half.x, -half.y}, {-half.x, -half.y}};
    const Color colors[4] = {top, top, bottom, bottom};
    // The radius stops at half the shorter side: the 1e6 of a circle becomes 20 on a 100 x 40 box.
    const glm::vec4 shape(half, std::clamp(radius, 0.0f, std::min(half.x, half.y)), softness);
    FlatVertex v[4];
    for (int i = 0; i < 4; ++i) {
        const glm::vec4 p = world * glm::vec4(centre + local[i], 0.0f, 1.0f);
        v[i] = {glm::vec3(p),
                local[i],
                glm::vec4(colors[i].r, colors[i].g, colors[i].b, colors[i].a),
                {},
                shape,
                {},
                float(FlatVertex::kShape)};
    }
    // Two triangles sharing the diagonal from top left to bottom right.
    vertices_.insert(vertices_.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
}

// Overlays met on the first walk are set aside and drawn after the rest of the canvas. The second
// walk passes false, or each would be set aside again instead of drawn.
void InterfaceRenderer::DrawCanvas(const Canvas& canvas, const FontAtlas& font) {
    lifted_.clear();
    DrawNode(canvas.transform(), 1.0f, font, true);
    // By index: drawing an overlay lifts nothing more, so the list stays as it is meanwhile.
    for (std::size_t i = 0; i < lifted_.size(); ++i) DrawNode(*lifted_[i].node, lifted_[i].alpha, font, false);
}

void InterfaceRenderer::DrawNode(const Transform& node, float alpha, const FontAtlas& font, bool liftOverlays) {
    const GameObject& object = node.gameObject();
    if (!object.activeSelf()) return;
    if (liftOverlays && OverlayLayer::Lifts(object)) {
        // The alpha inherited so far is stored, as the later walk starts at this node and does not
        // pass its ancestors.
        lifted_.push_back({&node, alpha});
        return;
    }
    const UIRect* rect = object.GetComponent<UIRect>();
    float childAlpha = alpha;
    if (rect) {
        const glm::mat4 world = node.localToWorldMatrix();
        if (const Image* image = object.GetComponent<Image>(); image && image->enabled()) {
            const Color c = image->drawColor();
            const Color top(c.r, c.g, c.b, c.a * alpha);
            Color bottom = top;
            if (image->gradient()) {
                const Color b = image->bottomColor();
                // The tint is applied to the bottom colour here, and the alpha is the top's, so
                // the gradient changes colour but not opacity.
                bottom = Color(b.r * image->tint().r, b.g * image->tint().g, b.b * image->tint().b, top.a);
            }
            const float radius = image->shape() == ImageShape::Rectangle ? 0.0f
                                 : image->shape() == ImageShape::Circle  ? 1e6f
                                                                         : image->cornerRadius();
            if (image->dropShadow() && top.a > 0.0f) {
                const Color shade(0.1f, 0.12f, 0.2f, 0.22f * top.a);
                // Added before the image so that it lies beneath. The shift comes after `world` in
                // the product, so it is 10 units down in the element's own space and turns and
                // scales with it.
                Shape(glm::translate(world, glm::vec3(0, -10, 0)), rect->rectMin(), rect->rectSize(), shade, shade,
                      radius, 10.0f);
            }
            if (top.a > 0.0f) Shape(world, rect->rectMin(), rect->rectSize(), top, bottom, radius, 0.0f);
            // Fading multiplies down the tree: 0.5 inherited and an image at 0.5 give children
            // 0.25. The label on this same node still uses `alpha`, without the image's share.
            if (image->fadeChildren()) childAlpha = alpha * image->alpha();
        }
        if (const TextLabel* label = object.GetComponent<TextLabel>(); label && label->enabled()) {
            // Marks where this label's vertices begin, so the outline loop leaves earlier ones
            // alone.
            const std::size_t from = vertices_.size();
            mesher_.Append(font, *label, TextBox{rect->rectMin(), rect->rectSize()}, label->alpha() * alpha, vertices_,
                           [&](const glm::vec2& p) { return glm::vec3(world * glm::vec4(p, 0.0f, 1.0f)); });
            const Color o = label->outlineColor();
            for (std::size_t i = from; i < vertices_.size(); ++i) vertices_[i].outline = glm::vec4(o.r, o.g, o.b, o.a);
        }
    }
    // A fully faded parent ends the walk here, so overlays below it are not set aside either.
    if (childAlpha <= 0.0f) return;
    for (const Transform* child : node.children()) DrawNode(*child, childAlpha, font, liftOverlays);
}
