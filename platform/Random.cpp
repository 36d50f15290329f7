/*
 * Draws the values Random hands out from one process-wide 64-bit Mersenne Twister, so each draw
 * moves on the sequence that the next caller sees. Seeding it with InitState makes the same series
 * of calls give the same results.
 */
#include "platform/Random.h"

#include <chrono>
#include <cmath>
#include <random>

namespace {
std::mt19937_64& Generator() {
    // Built and clock-seeded on first use; InitState restarts this same object.
    static std::mt19937_64 generator(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return generator;
}
// 24 random bits as a float in [0, 1], so both ends can come up.
float Unit() { return static_cast<float>(Generator()() >> 40) / static_cast<float>((1u << 24) - 1); }
}  // namespace

void Random::InitState(std::uint64_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<long long> pick(minInclusive, static_cast<long long>(maxExclusive) - 1);
    return static_cast<int>(pick(Generator()));
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Unit();
}

float Random::value() { return Unit(); }

glm::vec3 Random::insideUnitSphere() {
    // Draws points in the enclosing cube until one lies in the ball, so the number of values used
    // up varies.
    for (;;) {
        glm::vec3 p(Unit() * 2 - 1, Unit() * 2 - 1, Unit() * 2 - 1);
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec3 Random::onUnitSphere() {
    for (;;) {
        glm::vec3 p = insideUnitSphere();
        float len = glm::length(p);
        // Redraws points close to the centre, whose tiny length would make the division
        // unreliable.
        if (len > 1e-4f) return p / len;
    }
}

glm::vec2 Random::insideUnitCircle() {
    for (;;) {
        glm::vec2 p(Unit() * 2 - 1, Unit() * 2 - 1);
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}
