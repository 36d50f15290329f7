#include <gtest/gtest.h>

#include <string>

#include "platform/gl/InstanceBatches.h"

namespace {
// Copies told apart by their colour's red channel; meshes by the address of a char.
const char kA = 'a', kB = 'b', kC = 'c';

MeshInstance Copy(int id) { return {glm::mat4(1.0f), glm::mat3(1.0f), glm::vec4(float(id), 0, 0, 1), {}, 0.0f}; }

// "a:1,3 b:2" : each batch's mesh and the copies in it, in order.
std::string Describe(const InstanceBatches& batches) {
    std::string out;
    for (const InstanceBatches::Batch& b : batches.batches()) {
        if (!out.empty()) out += ' ';
        out += *static_cast<const char*>(b.mesh);
        out += ':';
        for (int i = 0; i < b.count; ++i)
            out += (i ? "," : "") + std::to_string(int(batches.instances()[std::size_t(b.first + i)].color.r));
    }
    return out;
}
}  // namespace

TEST(InstanceBatches, GroupsByMeshOrKeepsRunsInOrder) {
    struct Case {
        std::vector<const char*> meshes;  // of copies 1, 2, 3, ...
        bool grouped;
        std::string expected;
    };
    const Case cases[] = {
        {{&kA, &kB, &kA, &kA, &kC, &kB}, true, "a:1,3,4 b:2,6 c:5"},
        {{&kA, &kB, &kA, &kA, &kC, &kB}, false, "a:1 b:2 a:3,4 c:5 b:6"},
        {{&kB, &kB, &kB}, true, "b:1,2,3"},
        {{}, true, ""},
    };
    InstanceBatches batches;  // one object for every case: what a frame leaves must not leak into the next
    for (const Case& c : cases) {
        batches.Clear();
        for (std::size_t i = 0; i < c.meshes.size(); ++i) batches.Add(c.meshes[i], Copy(int(i) + 1));
        batches.Build(c.grouped);
        EXPECT_EQ(Describe(batches), c.expected);
    }
}
