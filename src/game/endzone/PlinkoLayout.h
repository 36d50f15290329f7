#pragma once
#include <vector>

#include "platform/Math.h"

/// The stick positions of a peg board of size `range` whose base centre is `p`, in world axes:
/// the centre column holds `range` sticks stacked upward by `offset.y`, and column j at
/// ±j × `offset.x` holds range − j. range × range positions in all; none for range ≤ 0.
std::vector<glm::vec3> PlinkoPositions(const glm::vec3& p, int range, const glm::vec3& offset);
