#pragma once
#include <vector>

#include "platform/Math.h"

/// What one drawn copy of a mesh passes to the GPU as per-instance attributes.
struct MeshInstance {
    glm::mat4 model;
    glm::mat3 normalMatrix;
    glm::vec4 color;
    glm::vec4 emissionSmoothness;  // emission colour (rgb), smoothness (a)
    float unlit;
};

/// Gathers the copies drawn in one pass and puts those of one mesh side by side, so each mesh
/// is drawn with one instanced call. Keeps its room between frames: a steady scene gathers
/// without allocating.
class InstanceBatches {
public:
    struct Batch {
        const void* mesh;
        int first, count;  // range in instances()
    };

    void Clear();
    void Add(const void* mesh, const MeshInstance& instance);
    /// Orders the gathered copies into batches. Grouped: one batch per mesh, meshes in the order
    /// first added (for surfaces whose order does not matter). Not grouped: a batch per run of
    /// the same mesh, keeping the order added (for blended surfaces sorted far to near). Within
    /// a batch, copies keep the order they were added in.
    void Build(bool grouped);

    const std::vector<Batch>& batches() const { return batches_; }
    /// The copies in batch order, valid until the next Clear.
    const std::vector<MeshInstance>& instances() const { return ordered_; }

private:
    std::vector<MeshInstance> added_, ordered_;
    std::vector<Batch> runs_;  // runs of one mesh in the order added
    std::vector<Batch> batches_;
    std::vector<int> batchOfRun_, cursor_;
};
