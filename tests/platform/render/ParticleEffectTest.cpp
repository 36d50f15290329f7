/*
 * Drives particle effects through the engine's frame loop and checks emission, lifetime, space,
 * colour and streaks. Each test builds an effect from JSON through a template, starts it and steps
 * whole frames, so counts follow from rate times game time. Play emits the burst at once, while
 * the rate and ageing need frames. Stop ends emission but leaves live particles to run out unless
 * it is told to clear them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RenderFixture.h"
#include "platform/loop/Time.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scenes/SceneObjects.h"

namespace {
class ParticleEffects : public RenderFixture {
protected:
    // A looping effect with a steady rate and no burst, loaded the way a template would set it.
    ParticleEffect& Make(const std::string& json) {
        // Templates are cached by name: every effect gets one of its own.
        const std::string name = "Fx" + std::to_string(++made_);
        Write("templates/" + name + ".json",
              R"({"name": ")" + name + R"(", "components": [{"type": "ParticleEffect", )" + json + "}]}");
        return *Instantiate(AssetDatabase::Template(name)).GetComponent<ParticleEffect>();
    }
    // At the default step of 0.02 s, 50 frames make one second of game time at time scale 1.
    void Frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) Engine::Step(dt);
    }
    int made_ = 0;
};
}  // namespace

TEST_F(ParticleEffects, BurstThenRateInGameTimeUntilTheDurationEnds) {
    // A lifetime of 10 s outlasts the test, so no particle dies and the counts show emission
    // alone: 5 + 0.1 x 50 = 10, then 5 + 0.2 x 50 = 15.
    ParticleEffect& fx = Make(R"("burstCount": 5, "rateOverTime": 50, "duration": 0.2, "startLifetime": 10)");
    EXPECT_FALSE(fx.isPlaying());
    fx.Play();
    EXPECT_TRUE(fx.isPlaying());
    EXPECT_EQ(fx.particleCount(), 5) << "the burst comes inside Play";
    Frames(5);  // 0.1 s at 50 per second
    EXPECT_EQ(fx.particleCount(), 10);
    Frames(10);  // past the 0.2 s duration: only 0.1 s more counts
    EXPECT_EQ(fx.particleCount(), 15);
    EXPECT_FALSE(fx.isEmitting());
    EXPECT_TRUE(fx.isPlaying()) << "a finished effect plays on while its particles live";
}

TEST_F(ParticleEffects, NothingMovesAtTimeScaleZero) {
    ParticleEffect& fx = Make(R"("burstCount": 3, "rateOverTime": 100, "looping": true, "startLifetime": 0.5)");
    fx.Play();
    const glm::vec3 before = fx.particles()[0].position;
    Time::setTimeScale(0.0f);
    // At normal speed these 100 frames would be 2 s, long enough to emit 200 particles and outlive
    // the burst, so an unchanged count shows that both emission and ageing stood still.
    Frames(100);
    EXPECT_EQ(fx.particleCount(), 3);
    EXPECT_EQ(fx.particles()[0].position, before);
    Time::setTimeScale(1.0f);
    // The steady count is rate times lifetime, 100 x 0.5 = 50; the wide margin allows for
    // variation around it.
    Frames(50);  // 1 s: the burst has died, the rate keeps about 50 alive
    EXPECT_NEAR(fx.particleCount(), 50, 20);
}

TEST_F(ParticleEffects, StopLetsLiveParticlesFinishAndThenTheEffectEnds) {
    ParticleEffect& fx = Make(R"("burstCount": 4, "looping": true, "startLifetime": 0.2)");
    fx.Play();
    fx.Stop();
    EXPECT_FALSE(fx.isPlaying());
    EXPECT_EQ(fx.particleCount(), 4);
    // 20 frames are 0.4 s, twice the lifetime of 0.2 s, so the four particles have died by then.
    Frames(20);
    EXPECT_FALSE(fx.isAlive());

    Frames(20);  // idle for a while
    fx.Play();
    fx.Play();  // already playing: no second burst
    EXPECT_EQ(fx.particleCount(), 4);
    fx.Stop();
    Frames(20);
    EXPECT_FALSE(fx.isAlive()) << "an effect played again is simulated again";
    // Emit adds particles without Play, and they must still age and die although the effect is not
    // playing.
    fx.Emit(2);
    Frames(20);
    EXPECT_FALSE(fx.isAlive()) << "so are particles emitted while it is idle";

    fx.Play();
    fx.Stop(/*clear=*/true);
    // No frame runs between the two calls, so clearing has to remove the particles at once.
    EXPECT_FALSE(fx.isAlive());
}

TEST_F(ParticleEffects, WorldSpaceParticlesStayBehindWhenTheEffectMoves) {
    // With no speed and no radius the particle is born exactly at the effect's position. The
    // effect moves only after Play, so the particle's birthplace and the effect's new place differ
    // by 10.
    ParticleEffect& fx = Make(R"("burstCount": 1, "startSpeed": 0, "shapeRadius": 0, "startLifetime": 5)");
    fx.Play();
    fx.transform().setPosition({10, 0, 0});
    Frames(1);
    EXPECT_NEAR(glm::length(fx.WorldPosition(fx.particles()[0])), 0.0f, 1e-5f);

    ParticleEffect& local = Make(R"("burstCount": 1, "startSpeed": 0, "shapeRadius": 0, "startLifetime": 5,
                                    "simulationSpace": "Local")");
    local.Play();
    local.transform().setPosition({10, 0, 0});
    Frames(1);
    // In local space the stored position stays relative to the effect, so WorldPosition carries
    // the particle along to x = 10.
    EXPECT_NEAR(local.WorldPosition(local.particles()[0]).x, 10.0f, 1e-5f);
}

TEST_F(ParticleEffects, StartColourCapacityAndFade) {
    ParticleEffect& fx = Make(R"("burstCount": 500, "maxParticles": 50, "startLifetime": 1)");
    // The colour is set before Play because the burst is emitted inside Play.
    fx.setStartColor(Color(1, 0, 0, 1));
    fx.Play();
    EXPECT_EQ(fx.particleCount(), 50) << "never more than maxParticles";
    EXPECT_EQ(fx.ColorOf(fx.particles()[0]), Color(1, 0, 0, 1));
    // 0.4 s of a 1 s lifetime: the particles are still alive but must already be fainter and
    // smaller than at birth.
    Frames(20);
    for (const auto& p : fx.particles()) {
        EXPECT_LT(fx.ColorOf(p).a, 1.0f);
        EXPECT_LT(fx.SizeOf(p), p.size);
    }
}

TEST_F(ParticleEffects, PlayOnAwakeAndBadFieldsAreRefused) {
    ParticleEffect& fx = Make(R"("playOnAwake": true, "burstCount": 2)");
    // No frame has run yet, so the effect must have started and burst while the template was being
    // instantiated.
    EXPECT_TRUE(fx.isPlaying());
    EXPECT_EQ(fx.particleCount(), 2);
    Write("templates/Bad.json",
          R"({"name": "Bad", "components": [{"type": "ParticleEffect", "simulationSpace": "Up"}]})");
    EXPECT_THROW(AssetDatabase::Template("Bad"), DataError);
}

// Streaks point along the motion seen from the moving effect (particles at rest in the world
// trail behind it) and grow with that speed; a tube emits around the forward axis only.
TEST_F(ParticleEffects, StreaksFollowMotionSeenFromTheEffectAndTubesEmitAroundItsAxis) {
    // Zero speed and drag keep the particles at rest in the world, so all relative motion comes
    // from the effect. An endSize of 1 keeps the size at 0.1 as they age, which the streak lengths
    // below count on.
    ParticleEffect& fx = Make(R"("burstCount": 40, "startSpeed": 0, "startLifetime": 10, "startSize": 0.1, "endSize": 1,
        "drag": 0, "renderMode": "Stretch", "lengthScale": 2, "speedScale": 0.5, "shape": "Tube",
        "shapeRadius": 2, "shapeLength": 6, "simulationSpace": "World")");
    Transform& t = fx.transform();
    t.setPosition({0, 0, 0});
    fx.Play();
    for (const ParticleEffect::Particle& p : fx.particles()) {
        // The tube runs along z, so x and y give the distance from its axis, and z stays within
        // half the length of 6. No frame has run, so these are the positions at birth.
        const float fromAxis = glm::length(glm::vec2(p.position.x, p.position.y));
        EXPECT_GE(fromAxis, 1.2f - 1e-4f);
        EXPECT_LE(fromAxis, 2.0f + 1e-4f);
        EXPECT_LE(std::abs(p.position.z), 3.0f + 1e-4f);
    }
    auto streakAt = [&](float speed) {
        for (int i = 0; i < 3; ++i) {
            // Moving speed x 0.02 before each 0.02 s frame gives the effect exactly that speed,
            // for example 0.08 per frame for 4.
            t.setPosition(t.position() + glm::vec3(0, 0, speed * 0.02f));
            Frames(1);
        }
        return fx.StreakOf(fx.particles()[0]);
    };
    // The slow streak is measured first, then the fast one on the same effect. The expected
    // lengths are 0.2 + 2 = 2.2 and 0.2 + 6 = 6.2, negative in z because the effect moves towards
    // +z.
    const glm::vec3 slow = streakAt(4.0f), fast = streakAt(12.0f);
    EXPECT_NEAR(slow.z, -(0.1f * 2.0f + 4.0f * 0.5f), 1e-3f) << "behind the effect, size x 2 + 0.5 s of speed";
    EXPECT_NEAR(fast.z, -(0.1f * 2.0f + 12.0f * 0.5f), 1e-3f);
    EXPECT_NEAR(glm::length(glm::vec2(fast.x, fast.y)), 0.0f, 1e-4f);
}
