/*
 * Runs coroutines that wait on a signal and counts how often each gets past its wait. An Invoke
 * raises a flag, a waiting coroutine checks it on a step, and the one that finds it raised clears
 * it and goes on. Raising the flag twice before a pass counts once, so the tests pair invokes with
 * steps and compare the counts.
 */
#include "game/types/YieldSimpleEvent.hpp"

#include "platform/scene/Engine.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

using Morlun::Types::YieldSimpleEvent;

namespace {

struct Host : Platform::ComponentBase<Host> {};

// Waits for the signal `times` times, counting each pass.
Platform::Routine WaitTimes(YieldSimpleEvent& signal, int times, int& passes) {
    for (int i = 0; i < times; ++i) {
        co_await signal.WaitForEvent();
        ++passes;
    }
}

struct SignalTest : ::testing::Test {
    Platform::Testing::TestWorld world;
    // Members are built in declaration order, so world exists before this initialiser creates an
    // object. Host adds no behaviour; it is there to run the coroutines.
    Host& host = Platform::GameObject::Create("Host").AddComponent<Host>();
    YieldSimpleEvent signal;
};

}  // namespace

TEST_F(SignalTest, AnInvokeBeforeTheWaitIsRememberedAndOnePassClearsIt) {
    signal.Invoke();
    int passes = 0;
    host.StartCoroutine(WaitTimes(signal, 2, passes));
    world.Step();  // the first check passes without a further Invoke
    EXPECT_EQ(passes, 1);
    EXPECT_FALSE(signal.IsHappened());

    world.Step(5);  // the second wait needs a new Invoke
    EXPECT_EQ(passes, 1);
    signal.Invoke();
    world.Step();
    EXPECT_EQ(passes, 2);
    EXPECT_FALSE(signal.IsHappened());
}

TEST_F(SignalTest, SeveralInvokesBeforeAPassCountAsOne) {
    int passes = 0;
    host.StartCoroutine(WaitTimes(signal, 2, passes));
    signal.Invoke();
    signal.Invoke();
    signal.Invoke();
    world.Step(3);
    EXPECT_EQ(passes, 1);
}

TEST_F(SignalTest, EachInvokeLetsExactlyOneOfTwoWaitersThrough) {
    int first = 0, second = 0;
    host.StartCoroutine(WaitTimes(signal, 1, first));
    host.StartCoroutine(WaitTimes(signal, 1, second));
    signal.Invoke();
    world.Step(2);
    // Which waiter passes first is left open, so only the sum is checked.
    EXPECT_EQ(first + second, 1);
    signal.Invoke();
    world.Step();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(SignalTest, AWaiterOutlivesTheSignalObjectSafely) {
    auto owned = std::make_unique<YieldSimpleEvent>();
    int passes = 0;
    host.StartCoroutine(WaitTimes(*owned, 1, passes));
    // Destroyed with no Invoke, so the wait never ends and the count stays 0.
    owned.reset();
    world.Step(3);  // nothing to read but the shared flag: no use after free
    EXPECT_EQ(passes, 0);
}
