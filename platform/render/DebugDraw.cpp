#include "platform/render/DebugDraw.h"

#include "platform/loop/Time.h"

void DebugDraw::setEnabled(bool on) {
    enabled_ = on;
    if (!on) Clear();
}

void DebugDraw::DropStale() {
    // Without a renderer nobody calls EndFrame; the first call of a new frame drops instead,
    // so the lists never hold more than one frame's worth of short-lived items.
    if (frame_ == Time::frameCount()) return;
    EndFrame();
}

void DebugDraw::DrawLine(const glm::vec3& from, const glm::vec3& to, const Color& color, float seconds) {
    if (!enabled_) return;
    DropStale();
    lines_.push_back({from, to, color, Time::time() + seconds});
}

void DebugDraw::DrawSphere(const glm::vec3& centre, float radius, const Color& color, float seconds) {
    if (!enabled_) return;
    DropStale();
    spheres_.push_back({centre, radius, color, Time::time() + seconds});
}

void DebugDraw::EndFrame() {
    frame_ = Time::frameCount();
    const double now = Time::time();
    std::erase_if(lines_, [now](const Line& l) { return l.until <= now; });
    std::erase_if(spheres_, [now](const Sphere& s) { return s.until <= now; });
}

void DebugDraw::Clear() {
    lines_.clear();
    spheres_.clear();
}
