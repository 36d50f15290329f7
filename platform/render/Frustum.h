#pragma once
#include "platform/Math.h"

/// The six planes of what a view-projection matrix (perspective or orthographic, clip depth
/// -1..1) keeps, each facing inwards with a unit normal, so distances are in world units.
class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProj);
    /// True when the sphere lies wholly outside one of the planes: nothing of it can be drawn.
    /// Spheres that straddle a corner may be kept though outside; never the other way round.
    bool Excludes(const glm::vec3& centre, float radius) const;

private:
    glm::vec4 planes_[6];
};

/// The sphere holding a mesh whose local bounding sphere is (`centre`, `radius`) once placed by
/// `model`: the centre transformed, the radius scaled by the model's largest axis scale.
void WorldBoundingSphere(const glm::mat4& model, const glm::vec3& centre, float radius, glm::vec3& worldCentre,
                         float& worldRadius);
