/*
 * Drives particle effects frame by frame in a small test scene and checks their counts, states and
 * motion. A test sets the fields of a system from MakeSystem, starts it with Play, or skips
 * playing with Emit and Simulate, and lets TestWorld advance the frames. The expected counts are
 * arithmetic on durations, rates and lifetimes, so another frame length would shift them. Playing
 * and emitting are separate states: an effect past its cycle still plays while its particles live.
 */
#include "platform/render/ParticleSystem.hpp"

#include "platform/scene/GameObject.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

namespace Platform {
namespace {

using Testing::TestWorld;

// The fixed seed makes the random draws repeat from run to run.
ParticleSystem& MakeSystem(Engine& engine) {
    ParticleSystem& system = engine.CreateObject("Effect").AddComponent<ParticleSystem>();
    system.seed = 7;
    return system;
}

TEST(ParticleSystem, AOneShotBurstPlaysUntilItsLastParticleDiesAndReplaysOnEveryPlay) {
    TestWorld world;  // 1/30 s frames
    ParticleSystem& chips = MakeSystem(world.GetEngine());
    chips.duration = 0.2f;
    chips.bursts = {{0.0f, 12}};
    // Equal ends make the lifetime exact: 0.5 s is 15 frames, so a whole burst dies together.
    chips.startLifetime = {0.5f, 0.5f};
    world.Step();
    EXPECT_FALSE(chips.IsPlaying()) << "nothing plays before Play unless playOnAwake";

    chips.Play();
    EXPECT_TRUE(chips.IsPlaying());
    EXPECT_EQ(chips.ParticleCount(), 12) << "a burst at time 0 appears at once";
    world.Step(10);  // 0.33 s: the cycle is over, the particles still live
    EXPECT_FALSE(chips.IsEmitting());
    EXPECT_TRUE(chips.IsPlaying());
    EXPECT_EQ(chips.ParticleCount(), 12);
    chips.Play();  // a second hit while the first chips fly
    EXPECT_EQ(chips.ParticleCount(), 24);
    // The second burst is now 16 frames old, about 0.53 s, and the first 26 frames, so both have
    // outlived their 0.5 s.
    world.Step(16);
    EXPECT_EQ(chips.ParticleCount(), 0);
    EXPECT_FALSE(chips.IsPlaying());
}

TEST(ParticleSystem, ARunThatShowsNoFramesKeepsTheCycleButMakesNoParticles) {
    TestWorld world;
    world.GetEngine().SetFramesShown(false);
    ParticleSystem& chips = MakeSystem(world.GetEngine());
    chips.duration = 0.2f;
    chips.bursts = {{0.0f, 12}};
    chips.emissionRate = 100.0f;
    chips.Play();
    EXPECT_TRUE(chips.IsPlaying());
    EXPECT_TRUE(chips.IsEmitting());
    // Three frames are 0.1 s, inside the 0.2 s cycle: shown, the effect would have the burst's 12
    // particles and about 10 from the rate.
    world.Step(3);
    EXPECT_EQ(chips.ParticleCount(), 0);
    world.Step(7);  // past the cycle: with no particle alive the effect is over, as when shown
    EXPECT_FALSE(chips.IsEmitting());
    EXPECT_FALSE(chips.IsPlaying());
}

TEST(ParticleSystem, ALoopEmitsAtItsRateAndBurstsEveryCycleUntilStopped) {
    TestWorld world;
    ParticleSystem& rain = MakeSystem(world.GetEngine());
    rain.looping = true;
    rain.duration = 1.0f;
    rain.emissionRate = 30.0f;
    rain.bursts = {{0.5f, 5}};
    // Ten seconds outlast the test, so no death lowers the count and it equals everything emitted.
    rain.startLifetime = {10.0f, 10.0f};
    rain.Play();
    world.Step(60);  // two seconds: 60 from the rate, 5 from each of two cycles
    EXPECT_NEAR(rain.ParticleCount(), 70, 1);
    rain.Play();  // already playing: keeps going, no restart
    EXPECT_NEAR(rain.ParticleCount(), 70, 1);

    rain.Stop();
    EXPECT_FALSE(rain.IsPlaying());
    const int left = rain.ParticleCount();
    world.Step(3);
    EXPECT_EQ(rain.ParticleCount(), left) << "stopping ends emission; the drops finish falling";
    rain.Stop(true);
    EXPECT_EQ(rain.ParticleCount(), 0);
}

TEST(ParticleSystem, ParticlesLeaveAlongTheShapeFallWithGravityAndStayInTheWorld) {
    TestWorld world;
    ParticleSystem& system = MakeSystem(world.GetEngine());
    Transform& transform = system.GetTransform();
    transform.SetPosition({10, 5, 0});
    transform.SetEulerAngles({90, 0, 0});  // forward turned to point down
    system.shape = ParticleShape::Cone;
    // Without spread or radius the particle starts at the transform's position and leaves exactly
    // along forward.
    system.coneAngle = 0.0f;
    system.radius = 0.0f;
    system.startSpeed = {2.0f, 2.0f};
    system.startLifetime = {5.0f, 5.0f};
    system.Emit(1);
    ASSERT_EQ(system.ParticleCount(), 1);
    EXPECT_NEAR(glm::distance(system.Particles()[0].velocity, glm::vec3(0, -2, 0)), 0.0f, 1e-4f);

    // Gravity scales 9.81: after 0.5 s the downward speed is 2 + 4.905 = 6.905.
    system.gravity = 1.0f;
    transform.SetPosition({-50, 0, 0});  // world-space particles do not follow
    system.Simulate(0.5f);
    const Particle& p = system.Particles()[0];
    EXPECT_NEAR(p.position.x, 10.0f, 1e-4f);
    EXPECT_NEAR(p.velocity.y, -2.0f - 9.81f * 0.5f, 1e-3f);

    ParticleSystem& sphere = MakeSystem(world.GetEngine());
    sphere.shape = ParticleShape::Sphere;
    sphere.radius = 1.0f;
    sphere.maxParticles = 50;
    sphere.Emit(80);
    EXPECT_EQ(sphere.ParticleCount(), 50) << "capped at maxParticles";
    for (const Particle& q : sphere.Particles()) {
        EXPECT_LE(glm::length(q.position), 1.0f + 1e-4f);
        // Outwards from the centre.
        if (glm::length(q.position) > 1e-3f) {
            EXPECT_GT(glm::dot(q.velocity, q.position), 0.0f);
        }
    }
}

TEST(ParticleSystem, PlayOnAwakeStartsWithTheObjectAndDeactivationClears) {
    TestWorld world;
    GameObject& holder = world.GetEngine().CreateTemplate("Sparkles");
    ParticleSystem& original = holder.AddComponent<ParticleSystem>();
    original.playOnAwake = true;
    original.looping = true;
    original.emissionRate = 60.0f;
    GameObject& clone = world.GetEngine().Instantiate(holder);
    ParticleSystem* sparkles = clone.GetComponent<ParticleSystem>();
    ASSERT_NE(sparkles, nullptr);
    world.Step(5);
    EXPECT_TRUE(sparkles->IsPlaying());
    EXPECT_GT(sparkles->ParticleCount(), 0);
    EXPECT_FALSE(original.IsPlaying()) << "the template itself never plays";
    // Deactivation alone must end the loop and drop the particles, where a plain Stop leaves them
    // alive.
    clone.SetActive(false);
    EXPECT_FALSE(sparkles->IsPlaying());
    EXPECT_EQ(sparkles->ParticleCount(), 0);
}

}  // namespace
}  // namespace Platform
