#pragma once
#include <cstdint>
#include <vector>

#include "platform/objects/Component.h"
#include "platform/render/LiveList.h"
#include "platform/scenes/Reflection.h"

/// Where live particles are kept: with the effect's object (they move with it, speed lines) or
/// in the world (they stay where they were emitted, a pop left behind).
enum class SimulationSpace { Local, World };
template <>
struct EnumNames<SimulationSpace> {
    static constexpr std::pair<const char*, SimulationSpace> names[] = {{"Local", SimulationSpace::Local},
                                                                        {"World", SimulationSpace::World}};
};

/// How particles are drawn: round camera-facing spots, or camera-facing streaks stretched along
/// their motion as seen from the effect's object (speed lines: a camera that follows the
/// object sees them rush by).
enum class ParticleRenderMode { Billboard, Stretch };
template <>
struct EnumNames<ParticleRenderMode> {
    static constexpr std::pair<const char*, ParticleRenderMode> names[] = {{"Billboard", ParticleRenderMode::Billboard},
                                                                           {"Stretch", ParticleRenderMode::Stretch}};
};

/// Where particles are born: in a ball of `shapeRadius` (directions in the cone around the
/// object's forward), or in a tube around the forward axis (between 0.6 and 1 times
/// `shapeRadius` from it, spread over `shapeLength` along it, centred on the object).
enum class EmitShape { Cone, Tube };
template <>
struct EnumNames<EmitShape> {
    static constexpr std::pair<const char*, EmitShape> names[] = {{"Cone", EmitShape::Cone}, {"Tube", EmitShape::Tube}};
};

/// A particle effect: short-lived coloured points thrown out from the object, simulated in game
/// time (it stands still at time scale 0). Play starts emitting (a burst at once, then a rate
/// per second, for `duration` seconds or forever when looping); Stop ends emission and lets the
/// live particles finish (or clears them). Each particle fades out and shrinks over its life.
/// The simulation needs no window, so headless runs and tests see the same particles.
class ParticleEffect final : public Component {
public:
    struct Particle {
        glm::vec3 position;  // in the simulation space
        glm::vec3 velocity;  // units per second, same space
        float age;           // seconds
        float lifetime;      // seconds
        float size;          // world units at birth
    };

    static void Reflect(Fields<ParticleEffect>& f);

    /// Starts (or restarts, if stopped) emission from the beginning of the duration. Playing an
    /// effect that is already playing changes nothing.
    void Play();
    /// Ends emission; live particles finish their lives unless `clear` is set.
    void Stop(bool clear = false);
    /// Emits `count` particles now, whether playing or not.
    void Emit(int count);
    /// Takes the room for its particles now (after Awake), for an effect that will surely play
    /// in play (a gate's): its first Play then allocates nothing. Others take it on first use.
    void Reserve();
    /// Drops every live particle.
    void Clear() { particles_.clear(); }

    /// Between Play and Stop, and for a non-looping effect until its duration has passed and
    /// its last particle has died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    /// Some particle is alive.
    bool isAlive() const { return !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    /// The live particles, valid until the next simulation step.
    const std::vector<Particle>& particles() const { return particles_; }
    /// A particle's position in world space.
    glm::vec3 WorldPosition(const Particle& p) const;
    /// Colour of a particle: the start colour with alpha faded over its life.
    Color ColorOf(const Particle& p) const;
    /// Size of a particle in world units, shrunk over its life towards endSize x its start size.
    float SizeOf(const Particle& p) const;
    /// A streak's extent in world space, tail to head: along the particle's velocity relative
    /// to the effect's object, `lengthScale` x its size plus `speedScale` seconds of that motion.
    glm::vec3 StreakOf(const Particle& p) const;
    ParticleRenderMode renderMode() const { return renderMode_; }
    /// The object's own velocity (world units per second) over the last simulation step.
    const glm::vec3& emitterVelocity() const { return emitterVelocity_; }

    /// The constant colour new particles are born with.
    Color startColor() const { return startColor_; }
    void setStartColor(const Color& color) { startColor_ = color; }

    float duration() const { return duration_; }
    bool looping() const { return looping_; }
    float emissionRate() const { return rateOverTime_; }
    void setEmissionRate(float perSecond) { rateOverTime_ = perSecond < 0 ? 0 : perSecond; }
    SimulationSpace simulationSpace() const { return space_; }

    /// Advances the simulation by `dt` game seconds (the engine calls it every frame).
    void Simulate(float dt);

    /// Every effect on an active object with its component enabled.
    static const std::vector<ParticleEffect*>& All() { return LiveList<ParticleEffect>::All(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    template <class>
    friend class LiveList;
    LivePlace livePlace_;  // its place among the enabled ones
    void EmitOne();
    float NextUnit();

    // Stored settings.
    float duration_ = 1.0f;
    bool looping_ = false;
    bool playOnAwake_ = false;
    float startLifetime_ = 0.6f;
    float startSpeed_ = 4.0f;
    float startSize_ = 0.25f;
    Color startColor_ = Color::White();
    float gravityModifier_ = 0.0f;
    float drag_ = 2.0f;  // fraction of speed lost per second
    float rateOverTime_ = 0.0f;
    int burstCount_ = 20;
    int maxParticles_ = 200;
    float shapeRadius_ = 0.1f;
    float spreadAngle_ = 180.0f;  // cone half-angle around forward; 180 = all directions
    float endSize_ = 0.2f;        // size at death as a fraction of the start size
    bool fadeOut_ = true;
    SimulationSpace space_ = SimulationSpace::World;
    EmitShape shape_ = EmitShape::Cone;
    float shapeLength_ = 0.0f;
    ParticleRenderMode renderMode_ = ParticleRenderMode::Billboard;
    float lengthScale_ = 1.0f;  // streak length at rest, as a multiple of the size
    float speedScale_ = 0.05f;  // streak length per unit of speed (seconds)

    // Run-time state.
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float playTime_ = 0.0f;
    float emitCarry_ = 0.0f;
    std::uint64_t rng_ = 0;
    glm::vec3 emitterVelocity_{0.0f};
    glm::vec3 lastEmitterPosition_{0.0f};
    bool emitterPlaced_ = false;
};
