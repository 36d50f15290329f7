#pragma once
#include <cstdint>

#include "platform/Math.h"

/// The one engine random generator, shared by all game code. Seeded from the clock unless
/// InitState (or --seed) fixes it, so a headless run can be replayed.
class Random {
public:
    static void InitState(std::uint64_t seed);
    /// Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    /// Uniform float in [0, 1].
    static float value();
    static glm::vec3 insideUnitSphere();
    static glm::vec3 onUnitSphere();
    static glm::vec2 insideUnitCircle();
};
