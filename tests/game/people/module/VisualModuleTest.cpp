#include "game/people/module/SkinRenderer.hpp"
#include "game/people/module/ToolController.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "tests/game/people/module/OrcFixture.hpp"

#include <cmath>

namespace {

using Game::People::Module::ToolController;
using Game::People::Module::VisualModule;

// Passes two start-of-action waits in a row, counting each pass.
Platform::Routine TwoStartsCorr(VisualModule* visual, int* passed) {
    // Keeps raw pointers across the waits, so the module and the counter must outlive the
    // coroutine.
    co_await visual->WaitForStartAction();
    ++*passed;
    co_await visual->WaitForStartAction();
    ++*passed;
}

Platform::Routine ReadyCorr(VisualModule* visual, bool* ready) {
    co_await visual->WaitForReady();
    *ready = true;
}

// What a mining instruction does after its walk, in one routine started before the idle request
// (as the worker's loop is): walk, idle at the end of the walk, wait for ready, then strike on
// and on, counting the strikes.
Platform::Routine WalkThenMineCorr(VisualModule* visual, int* strikes) {
    visual->MoveAnimation();
    co_await Platform::WaitForSeconds(1.0);
    visual->IdleAnimation();
    co_await visual->WaitForReady();
    visual->PlayAnimationTakenContiniously(MiningType::Mining);
    for (;;) {
        co_await visual->WaitForStartAction();
        ++*strikes;
        co_await visual->WaitForEndAction();
    }
}

using VisualModuleTest = OrcFixture;

TEST_F(VisualModuleTest, StartActionWaitAfterTheEventPassesAtOnceAndConsumesIt) {
    world.Step();
    visual->AnimEvent_StartAction();  // the hit happened before anyone waited
    int passed = 0;
    visual->StartCoroutine(TwoStartsCorr(visual, &passed));
    world.Step();
    // One stored event lets one wait through. If passing did not consume it, the second wait would
    // pass too and the count would reach 2 without a new stroke.
    EXPECT_EQ(passed, 1);
    world.Step(10);
    EXPECT_EQ(passed, 1) << "the second wait needs the next stroke";
    visual->AnimEvent_StartAction();
    world.Step();
    EXPECT_EQ(passed, 2);
}

TEST_F(VisualModuleTest, WorkStartPicksTriggerAndSpeedFromTheUpgradeLevelClampedToTheTable) {
    visual->woodChopSpeedLevels = {1.0f, 1.5f, 2.0f};
    visual->rockChopSpeedLevels = {0.5f, 0.8f};
    upgrades->SetUpgradeLevel(PeopleUpgradeType::SpeedGetWood, 7);
    upgrades->SetUpgradeLevel(PeopleUpgradeType::SpeedGetRock, 1);
    struct Case {
        MiningType type;
        const char* state;
        float speed;
    };
    const Case cases[] = {
        {MiningType::Chop, "Chop", 2.0f},  // level 7 of three entries: the last one
        {MiningType::Mining, "Chop", 0.8f},
        {MiningType::Fishing, "Fishing", 1.0f},
        {MiningType::PickUp, "PickUpFruit", 1.0f},
    };
    for (const Case& c : cases) {
        // Each case starts from a settled idle state; 30 frames give the idle clip time to report
        // ready, which the work start then has to take back.
        visual->IdleAnimation();
        world.Step(30);
        ASSERT_TRUE(visual->IsReady());
        visual->PlayAnimationTakenContiniously(c.type);
        EXPECT_FALSE(visual->IsReady());
        EXPECT_FLOAT_EQ(animator->GetFloat("actionSpeed"), c.speed) << MiningTypeName(c.type);
        world.Step();
        EXPECT_EQ(animator->CurrentStateName(), c.state) << MiningTypeName(c.type);
    }
    // An upgrade bought during work counts from the next work start.
    upgrades->SetUpgradeLevel(PeopleUpgradeType::SpeedGetRock, 0);
    // Still the 1.0 left by PickUp, the last case of the loop; the new rock level shows only after
    // the next call, which reads entry 0, 0.5.
    EXPECT_FLOAT_EQ(animator->GetFloat("actionSpeed"), 1.0f);
    visual->PlayAnimationTakenContiniously(MiningType::Mining);
    EXPECT_FLOAT_EQ(animator->GetFloat("actionSpeed"), 0.5f);
    // Any other kind of work asks for the empty trigger, which the machine does not know.
    world.ClearLogs();
    visual->PlayAnimationTakenContiniously(MiningType::None);
    EXPECT_FLOAT_EQ(animator->GetFloat("actionSpeed"), 1.0f);
    EXPECT_TRUE(world.HasLine(Platform::LogLevel::Warning, "Animator on \"Model\": no trigger parameter \"\""));
}

TEST_F(VisualModuleTest, ChopLoopRaisesOneStartAndOneEndPerStrokeAtTheTablesSpeed) {
    upgrades->SetUpgradeLevel(PeopleUpgradeType::SpeedGetWood, 3);
    const float speed = visual->woodChopSpeedLevels.at(3);
    visual->PlayAnimationTakenContiniously(MiningType::Chop);
    world.Step();
    // Events raised while the clip was being entered are dropped, so the six seconds count from an
    // empty record.
    recorder->calls.clear();
    world.RunFor(6.0);
    const std::vector<double> starts = recorder->TimesOf("AnimEvent_StartAction");
    const std::vector<double> ends = recorder->TimesOf("AnimEvent_EndAction");
    const double stroke = 1.0 / speed;  // the chop clip lasts 1 s at speed 1
    // At speed 1 six seconds would hold about six strokes, so seven or more starts show that a
    // faster table speed was applied. At 1.5, for instance, a stroke takes 0.67 s and about nine
    // fit in.
    ASSERT_GE(starts.size(), 7u);
    EXPECT_NEAR(static_cast<double>(starts.size()), 6.0 / stroke, 1.0);
    for (size_t i = 1; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - starts[i - 1], stroke, world.FrameTime() + 1e-6);
    // Strokes alternate: start, end, start, end...
    std::vector<std::string> order;
    for (const auto& call : recorder->calls)
        if (call.first == "AnimEvent_StartAction" || call.first == "AnimEvent_EndAction") order.push_back(call.first);
    for (size_t i = 1; i < order.size(); ++i) EXPECT_NE(order[i], order[i - 1]) << "at " << i;
    // The run may stop in the middle of a stroke, leaving its start without an end, so one end
    // fewer is allowed.
    EXPECT_LE(ends.size(), starts.size());
    EXPECT_GE(ends.size() + 1, starts.size());
}

TEST_F(VisualModuleTest, IdleWatchdogAsksForIdleAgainOnlyAfterThreeSecondsWithoutReady) {
    visual->MoveAnimation();
    world.Step(10);
    visual->IdleAnimation();
    // The body never gets to idle: it is stuck in a clip that does not report ready.
    animator->ResetTrigger("idle");
    animator->Play("Chop");
    recorder->calls.clear();
    EXPECT_FALSE(visual->IsReady());
    world.RunFor(2.75);
    EXPECT_EQ(animator->CurrentStateName(), "Chop");
    EXPECT_TRUE(visual->IsCheckingReady());
    // 2.75 s is still inside the three seconds; 0.4 s more makes 3.15 s, past the limit, so idle
    // has been asked for again.
    world.RunFor(0.4);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    world.RunFor(0.3);  // the idle clip reports ready; the watch ends
    EXPECT_TRUE(visual->IsReady());
    EXPECT_FALSE(visual->IsCheckingReady());
}

// The work loop starts in the very frame the body reports ready, before the watchdog looks
// again: the ready event itself ends the watch, so the watchdog never cuts the loop off.
TEST_F(VisualModuleTest, AWorkLoopStartedOnTheReadyFrameOutlivesTheIdleWatchdog) {
    visual->rockChopSpeedLevels = {1.0f};
    int strikes = 0;
    visual->StartCoroutine(WalkThenMineCorr(visual, &strikes));
    ASSERT_TRUE(world.RunUntil([&] { return animator->CurrentStateName() == "Chop"; }, 60));
    EXPECT_FALSE(visual->IsCheckingReady());
    world.RunFor(10.0);
    EXPECT_EQ(animator->CurrentStateName(), "Chop");
    EXPECT_GE(strikes, 9) << "one strike a second for ten seconds";
}

TEST_F(VisualModuleTest, WaitForReadyBlocksFromAnyActionUntilTheIdleClipReportsReady) {
    visual->IdleAnimation();
    world.Step(5);
    ASSERT_TRUE(visual->IsReady());
    bool ready = false;
    visual->StartCoroutine(ReadyCorr(visual, &ready));
    // No step lies between the start and this check, so the coroutine has to run right through
    // inside StartCoroutine.
    EXPECT_TRUE(ready) << "ready already: the wait ends at once";

    visual->GiveToAnimation(true);  // once clip, back to idle by itself
    ready = false;
    visual->StartCoroutine(ReadyCorr(visual, &ready));
    // The give clip is still running at 0.8 s and the body is ready again by 1.3 s, so the two
    // checks bracket the moment of release.
    world.RunFor(0.8);
    EXPECT_FALSE(ready);
    world.RunFor(0.5);
    EXPECT_TRUE(ready);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

TEST_F(VisualModuleTest, SetToolShowsOnlyTheToolsOfThatWork) {
    const char* const tools[] = {"Axe", "Pickaxe", "FishingRod", "Basket"};
    const MiningType types[] = {MiningType::Chop, MiningType::Mining, MiningType::Fishing, MiningType::PickUp};
    for (size_t shown = 0; shown < 4; ++shown) {
        visual->SetTool(types[shown]);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(Part(std::string("Model/Body/Torso/ArmR/Tools/") + tools[i]).ActiveSelf(), i == shown)
                << tools[i] << " with " << MiningTypeName(types[shown]);
    }
    visual->SetTool(MiningType::None);
    for (const char* tool : tools) EXPECT_FALSE(Part(std::string("Model/Body/Torso/ArmR/Tools/") + tool).ActiveSelf());
}

TEST_F(VisualModuleTest, ActivationWithoutTheOptionalBurstsStillRestoresTheSkinAndChimes) {
    visual->tapCompletePS = nullptr;
    visual->activatePS = nullptr;
    world.Step();
    auto& chest = *Part("Model/Body/Torso/Chest").GetComponent<Platform::MeshRenderer>();
    const glm::vec4 skin = chest.GetColor();

    visual->SetTapAwaitVisual();
    // glm multiplies component by component: the waiting worker shows its own skin tinted, and
    // activation must bring back the exact colour read before.
    EXPECT_EQ(chest.GetColor(), skin * visual->unactiveColor);
    Platform::ParticleSystem& tapMe = *visual->tapMePS;
    EXPECT_TRUE(tapMe.IsEmitting());

    visual->SetActivePeople();
    EXPECT_EQ(chest.GetColor(), skin);
    EXPECT_FALSE(tapMe.IsEmitting());
    Platform::AudioSource& source = *sound->sfxSoundSource;
    ASSERT_TRUE(source.Clip());
    EXPECT_EQ(source.Clip()->Name(), "OrcAwake");
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(VisualModuleTest, SitRaisesHaventWorkAndIdleStandsUp) {
    int raised = 0;
    visual->OnHaventWork.Add([&] { ++raised; });
    visual->SitByFireAnimation();
    EXPECT_TRUE(visual->IsSit());
    // Raised within the call, before any frame has run.
    EXPECT_EQ(raised, 1);
    world.Step(20);
    EXPECT_EQ(animator->CurrentStateName(), "Sit");
    EXPECT_LT(Part("Model/Body").GetTransform().LocalPosition().y, 0.5f);
    visual->IdleAnimation();
    EXPECT_FALSE(visual->IsSit());
    world.Step(20);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_TRUE(visual->IsReady());
}

}  // namespace
