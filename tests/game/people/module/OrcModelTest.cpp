// The orc's authored state machine: every trigger of the worker vocabulary reaches its state, and
// each clip calls the events the instructions wait on, in order.
#include "game/core/GameContent.hpp"
#include "game/people/module/AnimationEventListener.hpp"
#include "tests/game/people/module/OrcFixture.hpp"

namespace {

using OrcModelTest = OrcFixture;

// The cases share one orc, so each trigger is fired from the state the case before it ended in:
// "idle" is reached from Move and "sit" from Build. Reordering them changes which transitions are
// covered.
TEST_F(OrcModelTest, EveryTriggerPlaysItsClipAndTheClipCallsItsEvents) {
    struct Case {
        const char* trigger;
        const char* state;
        // An empty list checks no events at all, only the state.
        std::vector<std::string> events;  // the first calls after the trigger, in order
        const char* after;                // the state a few seconds later
    };
    const std::string start = "AnimEvent_StartAction", end = "AnimEvent_EndAction", ready = "AnimEvent_Ready";
    const std::vector<Case> cases = {
        {"move", "Move", {}, "Move"},
        {"idle", "Idle", {ready}, "Idle"},
        {"build", "Build", {"AnumEvent_BuildSound", "AnumEvent_BuildSound"}, "Build"},
        {"sit", "Sit", {}, "Sit"},
        {"chop", "Chop", {start, end, start, end}, "Chop"},
        {"fishing", "Fishing", {start, end}, "Fishing"},
        {"pickUpFruit", "PickUpFruit", {start, end, start, end}, "PickUpFruit"},
        {"takeDown", "TakeDown", {start, end, ready}, "Idle"},
        {"giveDown", "GiveDown", {start, end, ready}, "Idle"},
    };
    for (const Case& c : cases) {
        // The trigger takes effect in the next step, so the state is read after one frame.
        animator->SetTrigger(c.trigger);
        world.Step();
        EXPECT_EQ(animator->CurrentStateName(), c.state) << c.trigger;
        // Drops what the previous state still called, and also anything from the frame of the
        // change itself.
        recorder->calls.clear();
        world.RunFor(3.5);
        std::vector<std::string> calls;
        for (const auto& call : recorder->calls) calls.push_back(call.first);
        // Looping clips go on calling, so the record is cut to the expected length: six calls from
        // "chop" become four. A record that is too short is not filled up, so three calls still
        // fail the comparison.
        calls.resize(std::min(calls.size(), c.events.size()));
        EXPECT_EQ(calls, c.events) << c.trigger;
        EXPECT_EQ(animator->CurrentStateName(), c.after) << c.trigger;
    }
    EXPECT_TRUE(world.Lines(Platform::LogLevel::Warning).empty());
}

// Compares the clip's progress over one second at full and at half speed. The ratio makes the
// clip's length irrelevant: a clip of 0.8 s would advance 1.25 passes and then 0.625, which is
// 0.5.
TEST_F(OrcModelTest, WalkCycleFollowsMoveSpeed) {
    visual->MoveAnimation();
    world.Step();
    const float fullStart = animator->NormalizedTime();
    world.RunFor(1.0);
    const float full = animator->NormalizedTime() - fullStart;
    visual->ChangeMoveSpeed(0.5f);
    const float halfStart = animator->NormalizedTime();
    world.RunFor(1.0);
    const float half = animator->NormalizedTime() - halfStart;
    EXPECT_NEAR(half / full, 0.5f, 0.05f);
}

}  // namespace

namespace {

TEST(AnimationEventListener, RelaysTheClipsAnimationEventCalls) {
    // An eighth of a second is exact in binary, so adding up the steps brings no rounding near the
    // event's time.
    Platform::Testing::TestWorld world(0.125);
    InstallGameContent();
    RegisterAllComponents();
    Platform::LoadSceneText(world.GetEngine(), R"({ "objects": [ { "name": "Door", "components": [
        { "type": "Animator", "controller": { "clips": [ { "name": "swing", "length": 1,
            "events": [ { "time": 0.5, "function": "AnimationEvent" } ] } ],
          "states": [ { "name": "Swing", "clip": "swing" } ] } },
        { "type": "AnimationEventListener" } ] } ] })",
                            "listener-test.json");
    auto* listener = world.GetEngine().Find("Door")->GetComponent<Game::People::Module::AnimationEventListener>();
    ASSERT_NE(listener, nullptr);
    int raised = 0;
    listener->OnInvokeEvent.Add([&] { ++raised; });
    // 18 steps of 0.125 s make 2.25 s. The event at 0.5 falls due at 0.5 and 1.5; the third, at
    // 2.5, is not reached.
    world.Step(18);  // two and a quarter passes
    EXPECT_EQ(raised, 2);
    EXPECT_TRUE(world.Lines(Platform::LogLevel::Warning).empty());
}

}  // namespace
