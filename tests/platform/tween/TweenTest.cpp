// Single tweens: clocks, kills, destroyed targets, reuse, speed, jumps, punches, look-at, value
// tweens, loops and the capacity warning.
#include "platform/tween/Tween.hpp"

#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Platform {
namespace {

using Testing::TestWorld;

constexpr float kTolerance = 1e-4f;

// Frame (engine frame count) in which a callback ran, or 0.
struct FrameOf {
    // Stays 0 when the callback never runs, which is unambiguous because the first stepped frame
    // is frame 1. A second run overwrites the first, so the field holds the latest frame.
    uint64_t frame = 0;
    // The returned function captures this object's address, so a FrameOf has to stay in place for
    // as long as a tween may still call the mark.
    std::function<void()> Mark() {
        return [this] { frame = Time::FrameCount(); };
    }
};

TEST(Tween, DefaultEaseIsOutQuad) {
    TestWorld world(0.1);
    float value = 0;
    Tween::Float(0, 1, 1, [&](float v) { value = v; });
    // Five steps of 0.1 s bring the 1 s tween to t = 0.5, where out-quad gives 1 - (1 - 0.5)^2 =
    // 0.75. A linear default would give 0.5.
    world.Step(5);
    EXPECT_NEAR(value, 0.75f, kTolerance);  // out-quad at half time
    EXPECT_NEAR(EaseEvaluate(kDefaultTweenEase, 0.5f), 0.75f, kTolerance);
}

TEST(Tween, EasesStartAtZeroAndEndAtOne) {
    // The loop counts through the enum by number and stops at InOutBounce, so an ease declared
    // after that one would not be covered here.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(EaseEvaluate(static_cast<Ease>(e), 0), 0, kTolerance) << e;
        EXPECT_NEAR(EaseEvaluate(static_cast<Ease>(e), 1), 1, kTolerance) << e;
    }
    // Spot values inside the curves, since the end points alone cannot tell one ease from another:
    // 0.5^4 = 0.0625 for in-quart.
    EXPECT_NEAR(EaseEvaluate(Ease::InQuart, 0.5f), 0.0625f, kTolerance);
    // Out-bounce first touches 1 at t = 1/2.75, because 7.5625 * (1/2.75)^2 = 1. In-bounce is its
    // mirror image, so it is back at 0 at 1 - 1/2.75.
    EXPECT_NEAR(EaseEvaluate(Ease::OutBounce, 1 / 2.75f), 1, kTolerance);
    EXPECT_NEAR(EaseEvaluate(Ease::InBounce, 1 - 1 / 2.75f), 0, kTolerance);
    // In-expo is 2^(10 * (t - 1)), so t = 0.5 gives 2^-5 = 0.03125.
    EXPECT_NEAR(EaseEvaluate(Ease::InExpo, 0.5f), std::pow(2.0f, -5.0f), kTolerance);
}

// A tween made in Update moves in the same frame's tween phase; one made in a tween callback
// first moves in the next frame ("0.02 seconds later, so at least one frame later").
struct StartsTweenInUpdate : ComponentBase<StartsTweenInUpdate> {
    float value = 0;
    bool started = false;
    void Update() override {
        // Update runs every frame, so without this guard each frame would add another tween
        // writing to the same value.
        if (started) return;
        started = true;
        Tween::Float(0, 1, 1, [this](float v) { value = v; }).SetEase(Ease::Linear);
    }
};

TEST(Tween, MadeInUpdateAdvancesTheSameFrame) {
    TestWorld world(0.1);
    auto& maker = GameObject::Create("maker").AddComponent<StartsTweenInUpdate>();
    world.Step();
    // With a linear ease the value equals the elapsed seconds: 0.1 after one step shows that the
    // tween already moved in the frame that made it, where waiting a frame would leave 0.
    EXPECT_NEAR(maker.value, 0.1f, kTolerance);
}

TEST(Tween, MadeInACallbackWaitsForTheNextFrame) {
    TestWorld world(1.0 / 30);
    FrameOf completed, delayed;
    // Three steps of 1/30 s reach 0.1 s, so completion falls in frame 3. The delayed call needs
    // only 0.02 s, less than one step, so it would also land in frame 3 if a tween made in a
    // callback were advanced at once; frame 4 proves the wait.
    Tween::Float(0, 1, 0.1f, [](float) {}).OnComplete([&] {
        completed.frame = Time::FrameCount();
        Tween::DelayedCall(0.02f, delayed.Mark());
    });
    world.Step(10);
    EXPECT_EQ(completed.frame, 3u);
    EXPECT_EQ(delayed.frame, 4u);
}

TEST(Tween, ZeroDurationLandsAtTheNextUpdate) {
    TestWorld world;
    Transform& t = GameObject::Create("unit").GetTransform();
    t.SetLocalPosition({1, 2, 3});
    // Even with no duration the call itself leaves the position alone. The next step writes the
    // end value and finishes the tween, and as auto-kill is on by default the handle then goes
    // inactive.
    TweenHandle move = Tween::LocalMove(t, {0, 0, 0}, 0);
    EXPECT_EQ(t.LocalPosition(), glm::vec3(1, 2, 3));
    world.Step();
    EXPECT_EQ(t.LocalPosition(), glm::vec3(0, 0, 0));
    EXPECT_FALSE(move.IsActive());
}

TEST(Tween, UnscaledIgnoresTheTimeScaleAndScaledRunsFaster) {
    TestWorld world(0.1);
    // At a time scale of 2 each 0.1 s step counts as 0.2 s for a scaled tween, so 1 s takes 5
    // frames. SetUpdate(true) keeps the other on unscaled time, where it takes 10.
    Time::SetTimeScale(2);
    FrameOf scaled, unscaled;
    Tween::Float(0, 1, 1, [](float) {}).OnComplete(scaled.Mark());
    Tween::Float(0, 1, 1, [](float) {}).SetUpdate(true).OnComplete(unscaled.Mark());
    Tween::Sequence().AppendInterval(1).SetUpdate(true).OnComplete([] {});
    world.Step(12);
    EXPECT_EQ(scaled.frame, 5u);
    EXPECT_EQ(unscaled.frame, 10u);
}

TEST(Tween, KillAllSparesDontKill) {
    TestWorld world(0.1);
    int killed = 0, completed = 0;
    for (int i = 0; i < 3; ++i)
        Tween::Float(0, 1, 1, [](float) {}).OnKill([&] { ++killed; }).OnComplete([&] { ++completed; });
    FrameOf logLine;
    TweenHandle spared = Tween::Sequence().AppendInterval(0.5f).AppendCallback(logLine.Mark()).SetId("DontKill");
    world.Step(2);
    // Passing false kills without completing, so OnKill runs and OnComplete does not. The result
    // counts the three tweens killed and leaves out the sequence spared by its id.
    EXPECT_EQ(Tween::KillAll(false, {"DontKill"}), 3);
    EXPECT_EQ(killed, 3);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(spared.IsActive());
    world.Step(5);
    // Two steps before the kill and three after it make up the 0.5 s interval, so the spared
    // sequence kept its clock and was not restarted or delayed.
    EXPECT_EQ(logLine.frame, 5u);
}

TEST(Tween, KillByTargetAndIdWithOrWithoutCompleting) {
    TestWorld world(0.1);
    Transform& a = GameObject::Create("a").GetTransform();
    Transform& b = GameObject::Create("b").GetTransform();
    FrameOf aDone, bDone, bKilled;
    Tween::LocalMove(a, {4, 0, 0}, 1).OnComplete(aDone.Mark());
    Tween::LocalMove(b, {4, 0, 0}, 1).SetId("walk").OnComplete(bDone.Mark()).OnKill(bKilled.Mark());
    world.Step(2);
    EXPECT_TRUE(Tween::IsTweening(&a));
    // Killing with true first puts the target at its end value and runs OnComplete, all inside
    // this call. That is why the mark reads frame 2, with no further step needed.
    EXPECT_EQ(Tween::Kill(&a, true), 1);
    EXPECT_EQ(a.LocalPosition(), glm::vec3(4, 0, 0));
    EXPECT_EQ(aDone.frame, 2u);
    // Taken before the kill and compared exactly afterwards: a tween killed without completing
    // must leave its target where it was, even after another 20 steps.
    const float bx = b.LocalPosition().x;
    EXPECT_EQ(Tween::Kill("walk"), 1);
    world.Step(20);
    EXPECT_EQ(b.LocalPosition().x, bx);
    EXPECT_EQ(bDone.frame, 0u);
    // OnKill ran at the moment of the kill in frame 2, while OnComplete never ran and its mark is
    // still 0.
    EXPECT_EQ(bKilled.frame, 2u);
    EXPECT_FALSE(Tween::IsTweening(&a));
    EXPECT_FALSE(Tween::IsTweening("walk"));
}

TEST(Tween, DestroyedTargetEndsQuietly) {
    TestWorld world(0.1);
    GameObject& unit = GameObject::Create("unit");
    int callbacks = 0;
    auto count = [&] { ++callbacks; };
    TweenHandle move = Tween::LocalMove(unit.GetTransform(), {5, 0, 0}, 1).OnComplete(count).OnKill(count);
    // Only the first child has the unit as its target; the interval and the callback have none.
    // Destroying the unit must still end the whole sequence, or the callback due at 1.5 s would
    // run during the 30 steps that follow.
    SequenceHandle jump = Tween::Sequence()
                              .Append(Tween::LocalMoveY(unit.GetTransform(), 2, 0.5f))
                              .AppendInterval(1)
                              .AppendCallback(count)
                              .OnComplete(count)
                              .OnKill(count);
    world.Step(3);
    Destroy(unit);
    world.Step(30);
    // Neither OnComplete nor OnKill runs when a target is destroyed, so callbacks that use the
    // destroyed object are not reached.
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(jump.IsActive());
    move.Kill(true);  // a stale handle is safe
    jump.Restart();
    world.Step();
    // Both counts are back to zero, so the child tween inside the sequence was released along with
    // it.
    EXPECT_EQ(Tween::Manager().TweenerCount(), 0);
    EXPECT_EQ(Tween::Manager().SequenceCount(), 0);
}

TEST(Tween, ComponentTargetOfAGetterSetterTween) {
    TestWorld world(0.1);
    struct Image : ComponentBase<Image> {
        float fill = 0;
    };
    GameObject& bar = GameObject::Create("bar");
    Image& image = bar.AddComponent<Image>();
    int completed = 0;
    // A getter and a setter do not tell the tween which object they belong to. SetTarget supplies
    // that link, so destroying the bar, and the component with it, also ends the tween.
    Tween::To<float>([&] { return image.fill; }, [&](float v) { image.fill = v; }, 1.0f, 1)
        .SetTarget(image)
        .OnComplete([&] { ++completed; });
    world.Step(2);
    Destroy(bar);
    world.Step(20);  // the setter would write into a destroyed component
    EXPECT_EQ(completed, 0);
}

TEST(Tween, StaleHandlesDoNotReachANewTweenInTheSameSlot) {
    TestWorld world;
    TweenHandle first = Tween::Float(0, 1, 1, [](float) {});
    first.Kill();
    world.Step();
    TweenHandle second = Tween::Float(0, 1, 1, [](float) {});
    // Both handles name the same slot, so the slot alone cannot tell the old tween from the new
    // one. The stale handle must still read as inactive, and killing through it must leave the
    // second tween running.
    EXPECT_EQ(first.Ref().slot, second.Ref().slot);
    EXPECT_FALSE(first.IsActive());
    first.Kill();
    EXPECT_TRUE(second.IsActive());
    // A default-constructed handle refers to no tween and reads as inactive.
    EXPECT_FALSE(TweenHandle().IsActive());
}

TEST(Tween, ReusableTweenRestartsAndTakesNewValues) {
    TestWorld world(0.1);
    float fill = 0;
    int completions = 0;
    // Auto-kill is off so that the tween outlives each completion and can be started again, and
    // Pause keeps it from running before it is given real values. The five steps that follow must
    // therefore complete nothing.
    TweenHandle progress = Tween::To<float>([&] { return fill; }, [&](float v) { fill = v; }, 0.0f, 0.3f)
                               .SetEase(Ease::Linear)
                               .SetAutoKill(false)
                               .OnComplete([&] { ++completions; })
                               .Pause();
    world.Step(5);
    EXPECT_EQ(completions, 0);

    // "restart the progress tween from the current fill towards the new one"
    progress.ChangeValues(fill, 0.6f).Restart();
    // Three steps cover the whole 0.3 s. A completed tween without auto-kill stays active but no
    // longer counts as playing.
    world.Step(3);
    EXPECT_NEAR(fill, 0.6f, kTolerance);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(progress.IsActive());
    EXPECT_FALSE(progress.IsPlaying());

    // Passing true makes the current value, 0.6, the new start. One step of three then gives 0.6 +
    // 0.3 / 3 = 0.7; with the old start of 0 it would give 0.3.
    progress.ChangeEndValue(0.9f, true).Restart();
    world.Step(1);
    EXPECT_NEAR(fill, 0.7f, kTolerance);
    world.Step(5);
    EXPECT_NEAR(fill, 0.9f, kTolerance);
    EXPECT_EQ(completions, 2);

    // Goto writes the value at once, without a step: 0.15 s is half of 0.3 s, so the fill is
    // halfway from 0.6 to 0.9. The tween stays paused there.
    progress.Goto(0.15f);
    EXPECT_NEAR(fill, 0.75f, kTolerance);
    EXPECT_FALSE(progress.IsPlaying());
    // Playing backwards from 0.15 s reaches the start within two steps and then holds at 0.6 for
    // the remaining ones.
    progress.PlayBackwards();
    world.Step(5);
    EXPECT_NEAR(fill, 0.6f, kTolerance);

    // The literal 1 is an int while the tween runs on floats, so the value is not converted; the
    // call only logs a warning.
    progress.ChangeEndValue(1);  // not the tween's type: refused
    EXPECT_EQ(world.Lines(LogLevel::Warning).size(), 1u);
}

TEST(Tween, RestartIncludesTheDelay) {
    TestWorld world(0.1);
    Transform& visual = GameObject::Create("visual").GetTransform();
    TweenHandle restore =
        Tween::LocalRotate(visual, {0, 0, 0}, 0.5f).SetEase(Ease::InBounce).SetDelay(1).SetAutoKill(false);
    // Delay and duration add up to 1.5 s, so 20 steps of 0.1 s complete the first run.
    world.Step(20);
    EXPECT_TRUE(restore.IsComplete());
    visual.SetLocalEulerAngles({0, 40, 0});
    restore.Restart();
    // After the restart, 0.9 s is still inside the 1 s delay. Had the delay been skipped, the 0.5
    // s rotation would be over by now. Seven more steps reach 1.6 s, past the full 1.5 s.
    world.Step(9);
    EXPECT_FALSE(restore.IsComplete());
    world.Step(7);
    EXPECT_TRUE(restore.IsComplete());
    EXPECT_NEAR(visual.LocalEulerAngles().y, 0, kTolerance);
}

TEST(Tween, SpeedBasedDurationIsDistanceOverSpeed) {
    TestWorld world(0.1);
    Transform& plane = GameObject::Create("plane").GetTransform();
    FrameOf done;
    // With SetSpeedBased the 2.5 is units per second, not seconds. The distance is sqrt(3^2 + 4^2)
    // = 5, so the move lasts 5 / 2.5 = 2 s and completes in frame 20.
    TweenHandle fly = Tween::Move(plane, {3, 0, 4}, 2.5f).SetSpeedBased().SetEase(Ease::Linear).OnComplete(done.Mark());
    world.Step(10);
    EXPECT_NEAR(fly.Duration(), 2, kTolerance);
    EXPECT_NEAR(plane.Position().x, 1.5f, kTolerance);
    world.Step(15);
    EXPECT_EQ(done.frame, 20u);
}

TEST(Tween, RelativeMoveLoopsFromTheFirstPosition) {
    TestWorld world(0.1);
    Transform& fish = GameObject::Create("fish").GetTransform();
    fish.SetPosition({1, 0, 0});
    // A distance of 2 at speed 4 makes each loop 0.5 s long. After 0.4 s the fish is at 1 + 2 *
    // 0.8 = 2.6.
    Tween::MoveBy(fish, {2, 0, 0}, 4).SetSpeedBased().SetEase(Ease::Linear).SetLoops(-1);
    world.Step(4);
    EXPECT_NEAR(fish.Position().x, 2.6f, kTolerance);
    world.Step(2);
    // At 0.6 s the second loop is 0.1 s old, giving 1 + 2 * 0.2 = 1.4. If every loop took its
    // start from the current position, the fish would be at 3.4.
    EXPECT_NEAR(fish.Position().x, 1.4f, kTolerance);
}

TEST(Tween, LoopTypes) {
    struct Case {
        LoopType type;
        int loops;
        float end;
    };
    // Restart ends at 1 whatever the count, and yoyo ends at 0 after an even number of loops and
    // at 1 after an odd one. Incremental carries on from the last end, 0 to 1, 1 to 2, 2 to 3.
    for (const Case& c : {Case{LoopType::Restart, 3, 1}, Case{LoopType::Yoyo, 4, 0}, Case{LoopType::Yoyo, 3, 1},
                          Case{LoopType::Incremental, 3, 3}}) {
        TestWorld world(0.1);
        // Starts at -1 so that a setter which never ran cannot pass for the yoyo case that ends at
        // 0.
        float value = -1;
        int steps = 0;
        Tween::Float(0, 1, 0.2f, [&](float v) { value = v; }).SetLoops(c.loops, c.type).OnStepComplete([&] {
            ++steps;
        });
        // Each 0.2 s loop takes two steps. The two spare ones show that the value holds and that
        // no further loop is counted after the last.
        world.Step(c.loops * 2 + 2);
        EXPECT_NEAR(value, c.end, kTolerance) << static_cast<int>(c.type) << " x" << c.loops;
        EXPECT_EQ(steps, c.loops);
    }
}

TEST(Tween, IntegerTweenStepsThroughWholeNumbers) {
    TestWorld world(0.1);
    std::vector<int> shown;
    Tween::Int(0, 10, 1, [&](int v) { shown.push_back(v); }).SetEase(Ease::Linear);
    world.Step(12);
    // Twelve steps give exactly ten calls, one for each step of the 1 s tween: the start value 0
    // is not reported, and nothing is sent after completion.
    ASSERT_EQ(shown.size(), 10u);
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], static_cast<int>(i + 1));
}

TEST(Tween, ColourOfAnythingWithAGetterAndSetter) {
    TestWorld world(0.1);
    glm::vec4 colour(1, 1, 1, 1);
    Tween::To<glm::vec4>([&] { return colour; }, [&](glm::vec4 c) { colour = c; }, glm::vec4(1, 0, 0, 1), 0.3f)
        .SetEase(Ease::Linear)
        .SetLoops(4, LoopType::Yoyo);
    // Each loop takes three steps, so green has reached 0 at the end of the first. Nine more
    // finish the fourth loop, and an even yoyo count ends on the starting white.
    world.Step(3);
    EXPECT_NEAR(colour.g, 0, kTolerance);
    world.Step(9);
    EXPECT_NEAR(colour.g, 1, kTolerance);
}

TEST(Tween, JumpRisesByItsPowerAndLands) {
    TestWorld world(0.1);
    Transform& unit = GameObject::Create("unit").GetTransform();
    // The arguments after the target are power, number of jumps and duration. The height follows 4
    // * 1.5 * t * (1 - t), which peaks at 1.5 when t = 0.5, the fifth step, where x is halfway at
    // 1.
    Tween::LocalJump(unit, {2, 0, 0}, 1.5f, 1, 1).SetEase(Ease::Linear);
    float highest = 0;
    for (int i = 0; i < 10; ++i) {
        world.Step();
        highest = std::max(highest, unit.LocalPosition().y);
        if (i == 4) {
            EXPECT_NEAR(unit.LocalPosition().x, 1, kTolerance);
        }
    }
    EXPECT_NEAR(highest, 1.5f, kTolerance);
    EXPECT_NEAR(glm::length(unit.LocalPosition() - glm::vec3(2, 0, 0)), 0, kTolerance);

    Transform& hopper = GameObject::Create("hopper").GetTransform();
    // Two hops in 1 s take 0.5 s each, on top of a steady climb from 0 to 1. At 0.5 s the hop
    // height is 0 and only the climb shows.
    Tween::Jump(hopper, {0, 1, 0}, 2, 2, 1).SetEase(Ease::Linear);
    world.Step(5);
    EXPECT_NEAR(hopper.Position().y, 0.5f, kTolerance);  // between the hops, halfway up
    world.Step(3);
    // At 0.8 s the climb has given 0.8 and the second hop is (0.8 - 0.5) / 0.5 = 0.6 through,
    // adding 2 * 4 * 0.6 * 0.4 = 1.92.
    EXPECT_NEAR(hopper.Position().y, 0.8f + 2 * 4 * 0.6f * 0.4f, kTolerance);
}

TEST(Tween, PunchSwingsAndReturnsToTheStart) {
    TestWorld world(0.1);
    Transform& rock = GameObject::Create("rock").GetTransform();
    rock.SetLocalEulerAngles({0, 10, 0});
    Tween::PunchRotation(rock, {0, 20, 0}, 1, 5, 1);
    float farthest = 0;
    for (int i = 0; i < 10; ++i) {
        world.Step();
        farthest = std::max(farthest, std::fabs(rock.LocalEulerAngles().y - 10));
    }
    // The angle is sampled only once a step, so the true peak of the swing may fall between
    // samples. The bound is therefore loose: more than 5 of the 20 degrees asked for.
    EXPECT_GT(farthest, 5);
    EXPECT_NEAR(rock.LocalEulerAngles().y, 10, 1e-3);

    Transform& pile = GameObject::Create("pile").GetTransform();
    TweenHandle pulse = Tween::PunchScale(pile, {0.3f, 0.3f, 0.3f}, 0.3f);
    // The pulse lasts three steps; the fourth leaves room for rounding before the handle is
    // checked.
    world.Step(4);
    EXPECT_FALSE(pulse.IsActive());
    EXPECT_NEAR(glm::length(pile.LocalScale() - glm::vec3(1)), 0, 1e-5);
}

TEST(Tween, LookAtTurnsOnlyAboutTheVerticalAxis) {
    TestWorld world(0.1);
    Transform& agent = GameObject::Create("agent").GetTransform();
    agent.SetPosition({1, 0, 1});
    FrameOf done;
    // The direction to the target is (3, 10, 0). The Y constraint drops its height, leaving (1, 0,
    // 0) as the forward direction, so the agent turns without tilting and its up vector stays
    // vertical.
    Tween::LookAt(agent, {4, 10, 1}, 0.3f, AxisConstraint::Y).OnComplete(done.Mark());
    world.Step(3);
    EXPECT_EQ(done.frame, 3u);
    EXPECT_NEAR(glm::length(agent.Forward() - glm::vec3(1, 0, 0)), 0, 1e-4);
    EXPECT_NEAR(glm::length(agent.Up() - glm::vec3(0, 1, 0)), 0, 1e-4);
}

TEST(Tween, FromStartsAtTheGivenValue) {
    TestWorld world(0.1);
    Transform& button = GameObject::Create("button").GetTransform();
    // From without an argument swaps the ends: the scale jumps to 0 in this call, before any step,
    // and runs back to the current 1. Half the time gives 0.5.
    Tween::Scale(button, 0, 1).From().SetEase(Ease::Linear);
    EXPECT_EQ(button.LocalScale(), glm::vec3(0));
    world.Step(5);
    EXPECT_NEAR(button.LocalScale().x, 0.5f, kTolerance);

    Transform& badge = GameObject::Create("badge").GetTransform();
    // With an argument, From sets only the start. The tween still runs to 1, but begins at 0.5 at
    // once.
    Tween::Scale(badge, 1, 1).From(glm::vec3(0.5f)).SetEase(Ease::Linear);
    EXPECT_EQ(badge.LocalScale(), glm::vec3(0.5f));
}

TEST(Tween, PropellerSpinsBeyond360) {
    TestWorld world(0.1);
    Transform& propeller = GameObject::Create("propeller").GetTransform();
    // A turn to 360 degrees ends at the same orientation it began with, so the shortest way would
    // not move at all. FastBeyond360 goes through the full angle: 0.2 s gives 72 degrees and 0.6 s
    // gives 216.
    Tween::LocalRotate(propeller, {0, 360, 0}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear).SetLoops(-1);
    world.Step(2);
    EXPECT_NEAR(propeller.LocalEulerAngles().y, 72, 1e-3);
    world.Step(4);
    EXPECT_NEAR(propeller.LocalEulerAngles().y, 216, 1e-3);
}

TEST(Tween, SequenceChildrenStartWhereThePreviousOneEnded) {
    TestWorld world(0.1);
    Transform& unit = GameObject::Create("unit").GetTransform();
    unit.SetLocalPosition({4, 0, 2});
    unit.SetLocalEulerAngles({0, 90, 0});
    // The unit's jump onto a holder: up, then to the origin while turning to (0, 0, 0).
    Tween::Sequence()
        .Append(Tween::LocalMoveY(unit, 2, 0.2f).SetEase(Ease::Linear))
        .Append(Tween::LocalMove(unit, {0, 0, 0}, 0.2f).SetEase(Ease::Linear))
        .Join(Tween::LocalRotate(unit, {0, 0, 0}, 0.2f).SetEase(Ease::Linear));
    // At 0.3 s the second move is half done. It starts from (4, 2, 2), where the first child left
    // the unit, so its middle is (2, 1, 1). A start read when the tween was made would give y = 0.
    // The joined turn runs alongside it, from 90 to 45.
    world.Step(3);
    EXPECT_NEAR(glm::length(unit.LocalPosition() - glm::vec3(2, 1, 1)), 0, kTolerance);
    EXPECT_NEAR(unit.LocalEulerAngles().y, 45, 1e-3);
    world.Step(1);
    EXPECT_NEAR(glm::length(unit.LocalPosition()), 0, kTolerance);
}

TEST(Tween, CallbacksMayKillOrRestartTheirOwnTween) {
    TestWorld world(0.1);
    int updates = 0, kills = 0;
    // Declared before it is assigned so that the callback can capture it by reference. By the time
    // a step runs the callback, the handle has been filled in.
    TweenHandle self;
    self = Tween::Float(0, 1, 1, [](float) {})
               .OnUpdate([&] {
                   if (++updates == 2) self.Kill();
               })
               .OnKill([&] { ++kills; });

    int completions = 0;
    TweenHandle again;
    // The tween takes two steps and restarts itself on completion, so ten steps give five
    // completions and leave it playing. Auto-kill is off because a tween released on completion
    // could not be restarted.
    again = Tween::Float(0, 1, 0.2f, [](float) {}).SetAutoKill(false).OnComplete([&] {
        ++completions;
        again.Restart();
    });

    std::vector<std::string> calls;
    SequenceHandle sequence;
    sequence = Tween::Sequence()
                   .AppendCallback([&] { calls.push_back("first"); })
                   .AppendInterval(0.1f)
                   .AppendCallback([&] {
                       calls.push_back("kill");
                       // The next callback is due at the same moment as this one. Killing the
                       // sequence here must stop the rest of that same step, and OnComplete with
                       // it.
                       sequence.Kill();
                   })
                   .AppendCallback([&] { calls.push_back("never"); })
                   .OnComplete([&] { calls.push_back("complete"); });

    world.Step(10);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(completions, 5);
    EXPECT_TRUE(again.IsPlaying());
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "kill"}));
}

// A callback keeps what it changed in itself from one call to the next, whichever standard
// library holds it: a callable small enough to live inside the function object is copied, not
// emptied, when that object is moved under some of them.
TEST(Tween, StatefulCallbacksKeepTheirStateBetweenCalls) {
    TestWorld world(0.1);
    std::vector<int> steps, updates, sequenceCalls, starts;
    Tween::Float(0, 1, 0.1f, [](float) {})
        .SetLoops(3)
        .OnStepComplete([&steps, count = 0]() mutable { steps.push_back(++count); })
        .OnUpdate([&updates, count = 0]() mutable { updates.push_back(++count); });
    Tween::Sequence()
        .AppendCallback([&sequenceCalls, count = 0]() mutable { sequenceCalls.push_back(++count); })
        .AppendInterval(0.1f)
        .SetLoops(3)
        .OnStart([&starts, count = 0]() mutable { starts.push_back(++count); });
    // Each loop lasts one step, so three steps run all loops of both tweens and two are spare.
    // OnStart belongs to the whole sequence and not to a loop, hence its single entry.
    world.Step(5);
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(updates, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(sequenceCalls, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(starts, (std::vector<int>{1}));
}

TEST(Tween, NestedTweensAreSteeredByTheirSequence) {
    TestWorld world(0.1);
    TweenHandle inner = Tween::Float(0, 1, 0.5f, [](float) {});
    SequenceHandle outer = Tween::Sequence().Append(inner);
    // Once appended, the tween belongs to the sequence. Killing it through its own handle is
    // refused with a warning, and only killing the sequence releases it.
    inner.Kill();
    EXPECT_TRUE(inner.IsActive());
    EXPECT_EQ(world.Lines(LogLevel::Warning),
              (std::vector<std::string>{"Tween: Kill is not possible on a tween inside a sequence"}));
    outer.Kill();
    EXPECT_FALSE(inner.IsActive());
}

TEST(Tween, KillAllWithCompletingRunsEachToItsEnd) {
    TestWorld world(0.1);
    Transform& a = GameObject::Create("a").GetTransform();
    int completed = 0;
    Tween::LocalMove(a, {1, 0, 0}, 1).OnComplete([&] { ++completed; });
    Tween::Sequence().Append(Tween::Scale(a, 2, 1)).OnComplete([&] { ++completed; });
    world.Step();
    // The scale tween inside the sequence is not counted by itself, so the result is 2. Both are
    // carried to their end values within this call, after just one step of ten.
    EXPECT_EQ(Tween::KillAll(true), 2);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(a.LocalPosition(), glm::vec3(1, 0, 0));
    EXPECT_EQ(a.LocalScale(), glm::vec3(2));
}

TEST(Tween, CapacityGrowsWithOneWarning) {
    TestWorld world;
    // Room for two tweens and one sequence. Filling both exactly must stay silent; the next of
    // each kind goes over the limit and raises its own capacity by one, with one warning apiece.
    Tween::SetTweensCapacity(2, 1);
    for (int i = 0; i < 2; ++i) Tween::Float(0, 1, 1, [](float) {});
    Tween::Sequence();
    EXPECT_TRUE(world.Lines(LogLevel::Warning).empty());
    Tween::Float(0, 1, 1, [](float) {});
    Tween::Sequence();
    EXPECT_EQ(world.Lines(LogLevel::Warning),
              (std::vector<std::string>{
                  "Tween capacity reached: tween capacity raised from 2 to 3 (set it at start-up with "
                  "Tween::SetTweensCapacity)",
                  "Tween capacity reached: sequence capacity raised from 1 to 2 (set it at start-up with "
                  "Tween::SetTweensCapacity)"}));
    EXPECT_EQ(Tween::Manager().TweenerCapacity(), 3);
}

}  // namespace
}  // namespace Platform
