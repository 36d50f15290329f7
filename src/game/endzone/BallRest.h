#pragma once
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Object.h"

/// Tells which of the chain's balls in an end zone have stopped: a ball that has stayed within
/// kRestDistance of one spot for kRestSeconds of game time is at rest. Each ball is judged on
/// its own, so one that rolls on keeps no other from being settled.
class BallRest {
public:
    /// How far (m) a ball may drift and still count as at rest: half a ball across.
    static constexpr float kRestDistance = 0.25f;
    /// How long (s of game time) a ball must stay at rest to be settled.
    static constexpr float kRestSeconds = 1.0f;
    /// How often (s of game time) an end zone looks at its balls.
    static constexpr float kLookEvery = 0.1f;

    /// Looks at `balls` (absent ones are skipped) at game time `now` and returns those that
    /// have come to rest since they were last moving.
    std::vector<Ref<GameObject>> Look(const std::vector<Ref<GameObject>>& balls, double now);

private:
    struct Mark {
        std::uint64_t ball = 0;
        glm::vec3 at{0.0f};
        double since = 0.0;
    };
    std::vector<Mark> marks_;
};
