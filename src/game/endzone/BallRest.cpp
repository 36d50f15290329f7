/*
 * Reports balls that have stayed in place long enough, judged by marks kept from one call to the
 * next.
 */
#include "endzone/BallRest.h"

#include <algorithm>

#include "platform/objects/Transform.h"

std::vector<Ref<GameObject>> BallRest::Look(const std::vector<Ref<GameObject>>& balls, double now) {
    std::vector<Mark> marks;
    std::vector<Ref<GameObject>> resting;
    marks.reserve(balls.size());
    for (const Ref<GameObject>& ball : balls) {
        if (!ball) continue;
        const std::uint64_t id = ball->instanceId();
        const glm::vec3 at = ball->transform().position();
        const auto old = std::find_if(marks_.begin(), marks_.end(), [id](const Mark& m) { return m.ball == id; });
        // A ball seen for the first time, or gone further than a drift, starts a spell anew.
        Mark mark{id, at, now};
        // The old mark keeps its first position, so slow creeping adds up until it breaks the
        // spell.
        if (old != marks_.end() && glm::distance(old->at, at) <= kRestDistance) mark = *old;
        if (now - mark.since >= kRestSeconds - 1e-6)
            resting.push_back(ball);
        else
            marks.push_back(mark);
    }
    // Balls just reported or absent from this call have no mark here, so they start afresh if seen
    // again.
    marks_ = std::move(marks);
    return resting;
}
