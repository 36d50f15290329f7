/*
 * Builds the triangle column by column, centre first, then each pair right before left, with every
 * stick at the base's z.
 */
#include "endzone/PlinkoLayout.h"

std::vector<glm::vec3> PlinkoPositions(const glm::vec3& p, int range, const glm::vec3& offset) {
    std::vector<glm::vec3> positions;
    if (range <= 0) return positions;
    // The columns sum to range squared: for range 3, 3 in the centre, then 2 + 2, then 1 + 1, make
    // 9.
    positions.reserve(static_cast<std::size_t>(range) * static_cast<std::size_t>(range));
    for (int k = 0; k < range; ++k) positions.emplace_back(p.x, p.y + static_cast<float>(k) * offset.y, p.z);
    for (int j = 1; j < range; ++j) {
        const float dx = static_cast<float>(j) * offset.x;
        for (int k = 0; k < range - j; ++k)
            positions.emplace_back(p.x + dx, p.y + static_cast<float>(k) * offset.y, p.z);
        for (int k = 0; k < range - j; ++k)
            positions.emplace_back(p.x - dx, p.y + static_cast<float>(k) * offset.y, p.z);
    }
    return positions;
}
