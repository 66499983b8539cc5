/*
 * Checks a particle effect by playing it and stepping a headless runtime, then reading the live
 * particles back. Frames are converted to seconds at 60 per second, so 30 frames stand for half a
 * second. Emitting and playing are kept apart throughout: emission ends with the cycle or a stop,
 * while playing lasts until the remaining particles, including those of child effects, have died.
 * The last two tests follow the address of the particle buffer to see it pass from a destroyed
 * effect to another one.
 */
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/render/ParticleEffect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Engine {
namespace {

class ParticleEffectTest : public ::testing::Test {
protected:
    // A fixed seed makes the random directions the same on each run, which the cone test relies on
    // for its lower limit.
    ParticleEffectTest() { Random::Seed(11); }

    // The settings are copied in after the component is added and before the caller plays it,
    // since Play emits the burst at once under the settings it finds.
    ParticleEffect& MakeEffect(const ParticleSettings& settings, Transform* parent = nullptr)
    {
        SceneObject& object = SceneObject::Create("Effect", parent);
        auto& effect = object.AddComponent<ParticleEffect>();
        effect.Settings() = settings;
        return effect;
    }
    void Run(int frames) { runtime.RunHeadless(frames); }

    Runtime runtime;
};

TEST_F(ParticleEffectTest, PlayEmitsAndParticlesAgeMoveBlendAndDie)
{
    ParticleSettings s;
    s.burst = 5;
    s.rate = 0;
    s.duration = 0.1f;
    s.lifetime = 1.0f;
    s.startSpeed = 2.0f;
    s.spread = 0.0f;
    s.startSize = 0.2f;
    s.endSize = 0.6f;
    s.startColor = Rgba{0, 0, 0, 1};
    s.endColor = Rgba{1, 1, 1, 0};
    ParticleEffect& effect = MakeEffect(s);
    Transform& at = effect.GetTransform();
    at.SetPosition({1, 2, 3});
    at.SetLocalEulerAngles({90, 0, 0}); // up now points along the track
    // Read from the transform and not written out, so the expected positions follow whatever
    // direction the rotation really gives.
    const Vec3 up = at.Up();

    EXPECT_FALSE(effect.IsPlaying());
    effect.Play();
    EXPECT_TRUE(effect.IsPlaying());
    // No frame has run yet, so the burst must come from Play itself.
    ASSERT_EQ(effect.Particles().size(), 5u);

    // Scaled time: a paused game freezes them.
    Time::SetTimeScale(0.0f);
    Run(10);
    EXPECT_FLOAT_EQ(effect.Particles()[0].age, 0.0f);
    Time::SetTimeScale(1.0f);

    Run(30);
    EXPECT_FALSE(effect.IsEmitting()) << "the 0.1 s cycle is over";
    EXPECT_TRUE(effect.IsPlaying()) << "its particles are not";
    // Half of the 1 s lifetime has passed: 2 m/s for 0.5 s gives 1 m along up, the size is midway
    // between 0.2 and 0.6, and the colour and alpha are both at 0.5.
    for (const Particle& p : effect.Particles()) {
        EXPECT_NEAR(p.age, 0.5f, 1e-4f);
        const Vec3 expected = Vec3{1, 2, 3} + up * 1.0f;
        EXPECT_NEAR(Distance(p.position, expected), 0.0f, 1e-3f);
        EXPECT_NEAR(p.size, 0.4f, 1e-3f);
        EXPECT_NEAR(p.color.g, 0.5f, 1e-3f);
        EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
    }

    // One frame more than the 30 still needed, so that rounding in the summed frame times cannot
    // leave a particle just short of its lifetime.
    Run(31);
    EXPECT_TRUE(effect.Particles().empty());
    EXPECT_FALSE(effect.IsPlaying());
}

TEST_F(ParticleEffectTest, GravityPullsAndSpreadBoundsTheDirections)
{
    ParticleSettings s;
    s.burst = 200;
    s.rate = 0;
    s.lifetime = 10.0f;
    s.startSpeed = 1.0f;
    s.spread = 60.0f;
    s.gravity = 9.81f;
    s.maxParticles = 200;
    ParticleEffect& effect = MakeEffect(s);
    effect.Play();
    float widest = 0.0f;
    for (const Particle& p : effect.Particles()) {
        // With a start speed of 1 the velocity is a unit vector, so its dot product with up is the
        // cosine of the angle. Rounding can push that slightly above 1, where acos would return
        // NaN; the clamp prevents it.
        widest = std::max(widest, std::acos(Clamp(Dot(p.velocity, Vec3::Up), -1.0f, 1.0f)) * Rad2Deg);
    }
    EXPECT_LE(widest, 60.01f);
    EXPECT_GT(widest, 50.0f) << "200 draws reach near the edge of the cone";

    const float before = effect.Particles()[0].velocity.y;
    Run(30);
    // Half a second of gravity takes 9.81 * 0.5 = 4.905 off the vertical speed.
    EXPECT_NEAR(effect.Particles()[0].velocity.y, before - 9.81f * 0.5f, 1e-3f);
}

struct CycleCase {
    bool loop;
    std::size_t emittedAfterTwoSeconds;
    bool emittingAfterTwoSeconds;
};

void PrintTo(const CycleCase& c, std::ostream* out) { *out << (c.loop ? "loop" : "once"); }

class ParticleCycleTest : public ParticleEffectTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(ParticleCycleTest, RateEmitsThroughTheDurationAndLoopDecidesWhatFollows)
{
    const CycleCase& c = GetParam();
    ParticleSettings s;
    s.loop = c.loop;
    s.duration = 1.0f;
    s.rate = 30.0f;
    s.lifetime = 10.0f;
    s.maxParticles = 1000;
    ParticleEffect& effect = MakeEffect(s);
    effect.Play();
    Run(60);
    // 30 per second for one second gives 30, give or take one for where a frame boundary falls.
    // The count equals what was emitted because no particle reaches its 10 s lifetime and the cap
    // of 1000 is far away.
    EXPECT_NEAR(static_cast<double>(effect.Particles().size()), 30.0, 1.0);
    Run(60);
    EXPECT_NEAR(static_cast<double>(effect.Particles().size()), static_cast<double>(c.emittedAfterTwoSeconds), 1.0);
    EXPECT_EQ(effect.IsEmitting(), c.emittingAfterTwoSeconds);
    // Holds in the one-off case too, where emission is over but the particles are still alive.
    EXPECT_TRUE(effect.IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Cases, ParticleCycleTest,
                         ::testing::Values(CycleCase{true, 60, true}, CycleCase{false, 30, false}),
                         [](const auto& info) { return info.param.loop ? "Loop" : "Once"; });

class ParticleStopTest : public ParticleEffectTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ParticleStopTest, StopEndsEmissionAndClearDecidesTheLiveOnes)
{
    const bool clear = GetParam();
    ParticleSettings s;
    s.loop = true;
    s.rate = 20.0f;
    s.lifetime = 0.5f;
    ParticleEffect& effect = MakeEffect(s);
    effect.Play();
    Run(30);
    ASSERT_FALSE(effect.Particles().empty());

    effect.Stop(clear);
    EXPECT_FALSE(effect.IsEmitting());
    if (clear) {
        EXPECT_TRUE(effect.Particles().empty());
        EXPECT_FALSE(effect.IsPlaying());
        return;
    }
    EXPECT_TRUE(effect.IsPlaying());
    const std::size_t live = effect.Particles().size();
    // A quarter of a second is half the lifetime, so some of the particles die and the youngest
    // remain.
    Run(15);
    EXPECT_LT(effect.Particles().size(), live) << "no new ones, old ones die";
    EXPECT_TRUE(effect.IsPlaying());
    // With the 15 frames before it this makes 31, just past the 0.5 s lifetime of even the last
    // particle emitted.
    Run(16);
    EXPECT_FALSE(effect.IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Cases, ParticleStopTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Clear" : "LetFinish"; });

TEST_F(ParticleEffectTest, ChildEffectsFollowTheParent)
{
    ParticleSettings silent; // emits nothing itself, so its playing state is its children's
    silent.rate = 0;
    silent.duration = 0.0f;
    ParticleSettings sparks;
    sparks.burst = 3;
    sparks.rate = 0;
    sparks.loop = true;
    sparks.lifetime = 1.0f;
    ParticleEffect& parent = MakeEffect(silent);
    ParticleEffect& child = MakeEffect(sparks, &parent.GetTransform());
    ParticleEffect& grandchild = MakeEffect(sparks, &child.GetTransform());

    // With false only this effect starts; the plain call below reaches children and grandchildren.
    parent.Play(false);
    EXPECT_FALSE(child.IsPlaying());
    parent.Play();
    EXPECT_TRUE(child.IsEmitting());
    EXPECT_TRUE(grandchild.IsEmitting());
    EXPECT_EQ(grandchild.Particles().size(), 3u);
    // The parent's duration is zero, so a single frame is enough to end its cycle.
    Run(1);
    EXPECT_FALSE(parent.IsEmitting());
    EXPECT_FALSE(parent.IsPlaying(false));
    EXPECT_TRUE(parent.IsPlaying()) << "its children's particles are alive";

    // A plain Stop also passes down the tree but leaves live particles alone; Stop(true) removes
    // them at every level.
    parent.Stop();
    EXPECT_FALSE(grandchild.IsEmitting());
    EXPECT_EQ(grandchild.Particles().size(), 3u);
    parent.Stop(true);
    EXPECT_TRUE(grandchild.Particles().empty());
    EXPECT_FALSE(parent.IsPlaying());
}

TEST_F(ParticleEffectTest, FullBufferHoldsEmissionAndDeactivationClears)
{
    ParticleSettings s;
    s.burst = 50;
    s.maxParticles = 10;
    s.loop = true;
    s.lifetime = 5.0f;
    ParticleEffect& effect = MakeEffect(s);
    effect.Play();
    EXPECT_EQ(effect.Particles().size(), 10u);
    // Half a second is well within the 5 s lifetime, so no particle dies to make room and the
    // count has to stay at the cap.
    Run(30);
    EXPECT_EQ(effect.Particles().size(), 10u);

    effect.GetSceneObject().SetActive(false);
    EXPECT_FALSE(effect.IsPlaying());
    EXPECT_TRUE(effect.Particles().empty());
    effect.Play();
    EXPECT_FALSE(effect.IsPlaying()) << "an inactive effect does not play";
}

// Buffers are shared by every effect of the process, so these use sizes no other test plays with:
// what earlier tests left for reuse is too small to stand in.
TEST_F(ParticleEffectTest, AGoneEffectsBufferServesTheNextFirstPlayThatFitsInIt)
{
    ParticleSettings s;
    s.burst = 3;
    s.rate = 0;
    s.lifetime = 5.0f;
    s.maxParticles = 5000;
    ParticleEffect& gone = MakeEffect(s);
    gone.Play();
    // Kept only to compare addresses later; it is not read through once the effect is gone.
    const Particle* buffer = gone.Particles().data();
    Destroy(gone.GetSceneObject());
    Run(1); // memory is released at the end of the frame

    s.maxParticles = 5001; // too big for it: a buffer of its own
    ParticleEffect& bigger = MakeEffect(s);
    bigger.Play();
    EXPECT_NE(bigger.Particles().data(), buffer);

    // A request for 12 fits easily in the released room for 5000. The burst of 20 exceeds 12, so a
    // cap taken from the buffer's size would show up as 20 particles.
    s.maxParticles = 12;
    s.burst = 20;
    ParticleEffect& next = MakeEffect(s);
    next.Play();
    EXPECT_EQ(next.Particles().data(), buffer);
    EXPECT_EQ(next.Particles().size(), 12u) << "the effect's own bound holds, not the buffer's room";
}

TEST_F(ParticleEffectTest, APlayThatNeedsMoreRoomKeepsTheLiveParticles)
{
    ParticleSettings s;
    s.burst = 4;
    s.rate = 0;
    s.duration = 0.05f;
    s.lifetime = 5.0f;
    s.maxParticles = 4;
    ParticleEffect& effect = MakeEffect(s);
    effect.Play();
    // Ten frames are about 0.17 s: longer than the 0.05 s cycle, far shorter than the 5 s
    // lifetime.
    Run(10); // the cycle ends, the four live on
    ASSERT_FALSE(effect.IsEmitting());
    ASSERT_GT(effect.Particles()[0].age, 0.0f);

    // A roomier buffer waiting for reuse is taken over; the live particles move into it.
    ParticleSettings roomy = s;
    roomy.maxParticles = 7500;
    ParticleEffect& other = MakeEffect(roomy);
    other.Play();
    const Particle* buffer = other.Particles().data();
    Destroy(other.GetSceneObject());
    Run(1);

    effect.Settings().maxParticles = 7000; // more than any buffer other tests leave
    effect.Play();
    EXPECT_EQ(effect.Particles().data(), buffer);
    // The four survivors plus a new burst of four.
    ASSERT_EQ(effect.Particles().size(), 8u);
    // New particles have age zero, so counting the positive ages picks out the survivors and shows
    // that they were moved and not emitted afresh.
    int aged = 0;
    for (const Particle& p : effect.Particles()) {
        aged += p.age > 0.0f ? 1 : 0;
    }
    EXPECT_EQ(aged, 4);
}

} // namespace
} // namespace Engine
