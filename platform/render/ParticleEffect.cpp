#include "platform/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/loop/Time.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"

void ParticleEffect::Reflect(Fields<ParticleEffect>& f) {
    f.Field("duration", &ParticleEffect::duration_)
        .Field("looping", &ParticleEffect::looping_)
        .Field("playOnAwake", &ParticleEffect::playOnAwake_)
        .Field("startLifetime", &ParticleEffect::startLifetime_)
        .Field("startSpeed", &ParticleEffect::startSpeed_)
        .Field("startSize", &ParticleEffect::startSize_)
        .Field("startColor", &ParticleEffect::startColor_)
        .Field("gravityModifier", &ParticleEffect::gravityModifier_)
        .Field("drag", &ParticleEffect::drag_)
        .Field("rateOverTime", &ParticleEffect::rateOverTime_)
        .Field("burstCount", &ParticleEffect::burstCount_)
        .Field("maxParticles", &ParticleEffect::maxParticles_)
        .Field("shapeRadius", &ParticleEffect::shapeRadius_)
        .Field("spreadAngle", &ParticleEffect::spreadAngle_)
        .Field("endSize", &ParticleEffect::endSize_)
        .Field("fadeOut", &ParticleEffect::fadeOut_)
        .Field("simulationSpace", &ParticleEffect::space_)
        .Field("shape", &ParticleEffect::shape_)
        .Field("shapeLength", &ParticleEffect::shapeLength_)
        .Field("renderMode", &ParticleEffect::renderMode_)
        .Field("lengthScale", &ParticleEffect::lengthScale_)
        .Field("speedScale", &ParticleEffect::speedScale_);
}
BALLCHAIN_COMPONENT(ParticleEffect);

namespace {
// Particle buffers of effects that have gone, for the next effect's first particle: a ball's
// pop plays once and goes with its ball, so deaths in play reuse the buffers of earlier ones
// instead of allocating their own.
class SpareBuffers {
public:
    using Buffer = std::vector<ParticleEffect::Particle>;
    static SpareBuffers& Get() {
        static auto* spares = new SpareBuffers();  // never destroyed: effects may go at exit
        return *spares;
    }
    SpareBuffers() { buffers_.reserve(kKept); }
    /// A buffer with room for `count` particles.
    Buffer Take(std::size_t count) {
        for (std::size_t i = buffers_.size(); i-- > 0;) {
            if (buffers_[i].capacity() < count) continue;
            Buffer found = std::move(buffers_[i]);
            buffers_[i] = std::move(buffers_.back());
            buffers_.pop_back();
            return found;
        }
        Buffer made;
        made.reserve(count);
        return made;
    }
    /// Keeps kStocked buffers for `count` particles at hand, for the first effects that play.
    void Stock(std::size_t count) {
        std::size_t fitting = 0;
        for (const Buffer& b : buffers_) fitting += b.capacity() >= count ? 1 : 0;
        for (; fitting < kStocked && buffers_.size() < kKept; ++fitting) {
            buffers_.emplace_back();
            buffers_.back().reserve(count);
        }
    }
    void Give(Buffer& buffer) {
        if (buffer.capacity() == 0 || buffers_.size() == kKept) return;
        buffer.clear();
        buffers_.push_back(std::move(buffer));
    }

private:
    static constexpr std::size_t kKept = 64, kStocked = 8;
    std::vector<Buffer> buffers_;
};
}  // namespace

void ParticleEffect::Awake() {
    maxParticles_ = std::clamp(maxParticles_, 0, 10000);
    // A generator of its own, so effects never shift the game's seeded random sequence.
    rng_ = 0x9E3779B97F4A7C15ull ^ instanceId();
    // The first few pops of a level (a crash takes several balls at once) find their room
    // made while the level loads; later ones reuse what gone effects left.
    SpareBuffers::Get().Stock(static_cast<std::size_t>(maxParticles_));
    if (playOnAwake_) Play();
}

void ParticleEffect::OnEnable() {
    emitterPlaced_ = false;  // where the object was before it went away says nothing of its speed
    LiveList<ParticleEffect>::Add(this);
}
void ParticleEffect::OnDisable() { LiveList<ParticleEffect>::Remove(this); }
void ParticleEffect::OnDestroy() { SpareBuffers::Get().Give(particles_); }
void ParticleEffect::Update() {
    Simulate(Time::deltaTime());
    // With nothing to emit or show, the effect costs nothing until it plays or emits again. Only
    // streaks use the emitter's speed, so a spot effect can lose track of where it was.
    if (!playing_ && particles_.empty() && renderMode_ == ParticleRenderMode::Billboard) {
        emitterPlaced_ = false;
        PauseUpdates(true);
    }
}

void ParticleEffect::Play() {
    PauseUpdates(false);
    if (playing_ && emitting_) return;
    playing_ = emitting_ = true;
    playTime_ = 0.0f;
    emitCarry_ = 0.0f;
    Emit(burstCount_);
}

void ParticleEffect::Stop(bool clear) {
    emitting_ = false;
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleEffect::Emit(int count) {
    if (count > 0) PauseUpdates(false);
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles_; ++i) EmitOne();
}

float ParticleEffect::NextUnit() {
    // xorshift64*: cheap and good enough for where a spark flies.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    return static_cast<float>((rng_ * 2685821657736338717ull) >> 40) / 16777216.0f;
}

void ParticleEffect::Reserve() {
    if (particles_.capacity() == 0) particles_ = SpareBuffers::Get().Take(static_cast<std::size_t>(maxParticles_));
}

void ParticleEffect::EmitOne() {
    if (static_cast<int>(particles_.size()) >= maxParticles_) return;
    // Full capacity at the first particle, so emitting allocates at most once in the effect's
    // life, and not at all when a gone effect left its buffer. Not when the effect is made: most
    // effects (a ball's pop) never play, and thousands of empty buffers spread a scene's objects
    // over a heap many times their size.
    Reserve();
    // A direction inside the cone around +z: uniform in solid angle.
    const float cosMax = std::cos(std::clamp(spreadAngle_, 0.0f, 180.0f) * Math::Deg2Rad);
    const float z = 1.0f - NextUnit() * (1.0f - cosMax);
    const float phi = NextUnit() * 6.2831853f;
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    glm::vec3 dir(r * std::cos(phi), r * std::sin(phi), z);
    glm::vec3 pos = dir * (shapeRadius_ * NextUnit());
    if (shape_ == EmitShape::Tube) {
        // Even over the ring's area: the square root of a uniform between the radii squared.
        const float around = NextUnit() * 6.2831853f;
        const float distance = shapeRadius_ * std::sqrt(0.36f + 0.64f * NextUnit());
        pos = {distance * std::cos(around), distance * std::sin(around), (NextUnit() - 0.5f) * shapeLength_};
    }
    if (space_ == SimulationSpace::World) {
        const Transform& t = transform();
        pos = t.TransformPoint(pos);
        dir = t.TransformDirection(dir);
    }
    const float lifetime = startLifetime_ * (0.75f + 0.5f * NextUnit());
    const float speed = startSpeed_ * (0.6f + 0.8f * NextUnit());
    particles_.push_back({pos, dir * speed, 0.0f, std::max(lifetime, 1e-3f), startSize_});
}

void ParticleEffect::Simulate(float dt) {
    if (dt <= 0.0f) return;
    const glm::vec3 at = transform().position();
    emitterVelocity_ = emitterPlaced_ ? (at - lastEmitterPosition_) / dt : glm::vec3(0.0f);
    lastEmitterPosition_ = at;
    emitterPlaced_ = true;
    if (emitting_) {
        playTime_ += dt;
        float emitTime = dt;
        if (!looping_ && playTime_ >= duration_) {
            emitTime -= playTime_ - duration_;
            emitting_ = false;
        }
        emitCarry_ += rateOverTime_ * std::max(emitTime, 0.0f);
        // No more than there is room for: a huge rate (or a carry grown past an int) emits a full
        // effect, and what is left over is dropped rather than converted.
        const float room = static_cast<float>(maxParticles_ - static_cast<int>(particles_.size()));
        if (!(emitCarry_ < room)) {
            Emit(static_cast<int>(room));
            emitCarry_ = 0.0f;
        } else {
            const int due = emitCarry_ > 0.0f ? static_cast<int>(emitCarry_) : 0;
            emitCarry_ -= static_cast<float>(due);
            Emit(due);
        }
    }
    glm::vec3 gravity(0.0f, -9.81f * gravityModifier_, 0.0f);
    if (space_ == SimulationSpace::Local) gravity = transform().InverseTransformDirection(gravity);
    const float keep = std::max(0.0f, 1.0f - drag_ * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = p.velocity * keep + gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!emitting_ && particles_.empty()) playing_ = false;
}

glm::vec3 ParticleEffect::WorldPosition(const Particle& p) const {
    return space_ == SimulationSpace::World ? p.position : transform().TransformPoint(p.position);
}

Color ParticleEffect::ColorOf(const Particle& p) const {
    Color c = startColor_;
    if (fadeOut_) {
        const float t = Math::Clamp01(p.age / p.lifetime);
        c.a *= 1.0f - t * t;  // holds its colour, then fades quickly at the end
    }
    return c;
}

float ParticleEffect::SizeOf(const Particle& p) const {
    const float t = Math::Clamp01(p.age / p.lifetime);
    return p.size * (1.0f + (endSize_ - 1.0f) * t);
}

glm::vec3 ParticleEffect::StreakOf(const Particle& p) const {
    const glm::vec3 motion =
        space_ == SimulationSpace::World ? p.velocity - emitterVelocity_ : transform().TransformDirection(p.velocity);
    const float speed = glm::length(motion);
    const glm::vec3 along = speed > 1e-5f ? motion / speed : transform().forward();
    return along * (SizeOf(p) * lengthScale_ + speed * std::max(speedScale_, 0.0f));
}
