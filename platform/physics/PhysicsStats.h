#pragma once
#include <cstddef>

/// A snapshot of the physics world, for stability checks: how fast the fastest body goes and
/// whether anything turned non-finite.
struct PhysicsStats {
    std::size_t bodies = 0;  ///< rigid bodies in the world
    std::size_t dynamicBodies = 0;
    std::size_t joints = 0;  ///< joints acting (built and not broken)
    std::size_t colliders = 0;
    std::size_t touchingPairs = 0;    ///< solid collider pairs in contact after the last step
    std::size_t triggerPairs = 0;     ///< trigger overlaps after the last step
    float maxSpeed = 0.0f;            ///< fastest dynamic body, m/s
    float maxAngularSpeed = 0.0f;     ///< fastest spinning dynamic body, rad/s
    std::size_t nonFiniteBodies = 0;  ///< bodies whose pose or velocity is NaN or infinite now
    std::size_t repairedBodies = 0;   ///< non-finite bodies put back to their last good pose since reset
    std::size_t brokenJoints = 0;     ///< joints broken since reset
    long steps = 0;                   ///< physics steps since reset
    long sweptMoves = 0;              ///< moves of fast bodies that were swept since reset
    long sweptStops = 0;              ///< of those, the ones stopped at a solid
    double bulletSeconds = 0.0;       ///< wall time spent inside Bullet's step since reset
    double physicsSeconds = 0.0;      ///< wall time of whole physics steps (Bullet + pose and contact work)
};
