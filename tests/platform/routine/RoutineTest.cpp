/*
 * Pins down in which frame a routine starts, resumes and ends. A test starts coroutines on a Host
 * component, advances a test world by frames or seconds, and compares the logs and counters the
 * coroutines wrote. The coroutines write through references or pointers to the test's locals, so
 * they report progress without returning anything. Waits on frames, scaled and real time,
 * conditions and fixed steps are covered, as are nesting, stopping and exceptions.
 */
#include "platform/routine/Routine.hpp"

#include "platform/scene/Engine.hpp"
#include "tests/support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Platform;
using Platform::Testing::TestWorld;

// Has no behaviour of its own; it is there because routines are started on a component and stop
// with its object.
struct Host : ComponentBase<Host> {};

Routine Inner(std::vector<std::string>& log) {
    log.push_back("inner start");
    co_await NextFrame{};
    log.push_back("inner after frame");
    co_await WaitForSeconds(0.1);
    log.push_back("inner end");
}

Routine Outer(std::vector<std::string>& log) {
    log.push_back("outer start");
    // Awaiting a routine starts it at once, so its first line is logged in the same call. The
    // caller goes on in the very frame in which the inner one ends.
    co_await Inner(log);
    log.push_back("outer after inner");
    co_await NextFrame{};
    log.push_back("outer end");
}

TEST(Routine, NestedRoutineRunsToItsEndBeforeTheCallerContinues) {
    TestWorld world;
    GameObject& object = GameObject::Create("host");
    Host& host = object.AddComponent<Host>();
    std::vector<std::string> log;
    RoutineHandle handle = host.StartCoroutine(Outer(log));
    // Started routines run at once to their first wait.
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
    world.Step();
    EXPECT_EQ(log.back(), "inner after frame");
    // Two frames are about 0.067 s, still short of the 0.1 s wait, so nothing new is logged.
    world.Step(2);
    EXPECT_EQ(log.back(), "inner after frame");
    world.Step();  // 0.1 s after the wait began: three frames of 1/30 s
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "inner after frame", "inner end",
                                             "outer after inner"}));
    EXPECT_TRUE(handle.IsRunning());
    world.Step();
    EXPECT_EQ(log.back(), "outer end");
    EXPECT_FALSE(handle.IsRunning());
}

Routine Tagged(std::vector<int>& order, int tag) {
    for (int i = 0; i < 3; ++i) {
        // The wait comes before the push, so starting the routine adds nothing; each frame then
        // adds one tag per routine.
        co_await NextFrame{};
        order.push_back(tag);
    }
}

TEST(Routine, ResumedInTheOrderTheyWereStarted) {
    TestWorld world;
    Host& host = GameObject::Create("host").AddComponent<Host>();
    std::vector<int> order;
    host.StartCoroutine(Tagged(order, 1));
    host.StartCoroutine(Tagged(order, 2));
    host.StartCoroutine(Tagged(order, 3));
    world.Step(3);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 1, 2, 3, 1, 2, 3}));
}

// The flag is taken by reference, so the test can flip it while the routine is suspended.
Routine WaitCondition(int& checks, bool& done, const bool& flag) {
    co_await WaitUntil([&] {
        ++checks;
        return flag;
    });
    done = true;
}

TEST(Routine, ConditionIsCheckedOncePerFrameStartingTheNextFrame) {
    TestWorld world;
    Host& host = GameObject::Create("host").AddComponent<Host>();
    int checks = 0;
    bool done = false, flag = false;
    host.StartCoroutine(WaitCondition(checks, done, flag));
    EXPECT_EQ(checks, 0);
    world.Step(4);
    EXPECT_EQ(checks, 4);
    flag = true;
    world.Step();
    // The fifth check finds the flag set and the routine ends in that same frame, after which the
    // condition is not called again.
    EXPECT_EQ(checks, 5);
    EXPECT_TRUE(done);
    world.Step(3);
    EXPECT_EQ(checks, 5);
}

Routine WaitScaled(bool& done, double seconds) {
    co_await WaitForSeconds(seconds);
    done = true;
}
Routine WaitReal(bool& done, double seconds) {
    co_await WaitForSecondsRealtime(seconds);
    done = true;
}

TEST(Routine, RealTimeWaitIgnoresTheTimeScale) {
    TestWorld world;
    Host& host = GameObject::Create("host").AddComponent<Host>();
    Time::SetTimeScale(2.0f);
    bool scaled = false, real = false;
    host.StartCoroutine(WaitScaled(scaled, 1.0));
    host.StartCoroutine(WaitReal(real, 1.0));
    // At scale 2, half a second of real time is one second of scaled time: the scaled wait is over
    // while the other is only halfway.
    world.RunFor(0.5);
    EXPECT_TRUE(scaled);
    EXPECT_FALSE(real);
    world.RunFor(0.5);
    EXPECT_TRUE(real);
}

struct Counter {
    int* resumed;
    ~Counter() = default;
};

// The guard lives in the coroutine frame, so its destructor counts the frame's end even though the
// loop never leaves. It writes to the caller's counter; since the test's locals die before its
// world, the routine has to be stopped before the test returns.
Routine Forever(int& resumed, int& destroyed) {
    struct Guard {
        int* d;
        ~Guard() { ++*d; }
    } guard{&destroyed};
    for (;;) {
        co_await NextFrame{};
        ++resumed;
    }
}

TEST(Routine, StoppedWithItsObjectAndByHandle) {
    TestWorld world;
    GameObject& object = GameObject::Create("host");
    Host& host = object.AddComponent<Host>();
    int resumedA = 0, destroyedA = 0, resumedB = 0, destroyedB = 0;
    host.StartCoroutine(Forever(resumedA, destroyedA));
    RoutineHandle b = host.StartCoroutine(Forever(resumedB, destroyedB));
    world.Step(2);
    host.StopCoroutine(b);
    EXPECT_EQ(destroyedB, 1);  // its frame and locals are gone at once
    Destroy(object);
    world.Step();  // destroyed at the end of this frame, after its routines ran once more
    EXPECT_EQ(destroyedA, 1);
    // Two frames before Destroy and one after make this 3; it must not grow once the object is
    // gone.
    int before = resumedA;
    world.Step(3);
    EXPECT_EQ(resumedA, before);
    EXPECT_EQ(resumedB, 2);
}

TEST(Routine, DeactivatingTheObjectStopsItsRoutines) {
    TestWorld world;
    GameObject& object = GameObject::Create("host");
    Host& host = object.AddComponent<Host>();
    int resumed = 0, destroyed = 0;
    host.StartCoroutine(Forever(resumed, destroyed));
    object.SetActive(false);
    EXPECT_EQ(destroyed, 1);
    // Waking the object does not revive a routine: it was ended, not paused, before its first
    // resume.
    object.SetActive(true);
    world.Step(2);
    EXPECT_EQ(resumed, 0);
}

Routine Fixed(std::vector<uint64_t>& frames) {
    for (int i = 0; i < 3; ++i) {
        co_await WaitForFixedUpdate{};
        frames.push_back(Time::FrameCount());
    }
}

TEST(Routine, FixedStepWaitResumesAfterEachFixedStep) {
    // 1/30 s frames and 0.02 s steps: the steps fall in frames 1, 2, 2, 3, 3, 4, ...
    TestWorld world;
    Host& host = GameObject::Create("host").AddComponent<Host>();
    std::vector<uint64_t> frames;
    host.StartCoroutine(Fixed(frames));
    world.Step(3);
    // Frames end at about 33, 67 and 100 ms. The step at 20 ms falls in the first, those at 40 and
    // 60 ms in the second, so the routine resumes twice in frame 2.
    EXPECT_EQ(frames, (std::vector<uint64_t>{1, 2, 2}));
}

// The wait moves the throw out of StartCoroutine, which runs a routine up to its first wait, and
// into the stepping of the world.
Routine Throws(bool& after) {
    co_await NextFrame{};
    throw std::runtime_error("broken");
    after = true;
}

TEST(Routine, ExceptionEndsTheRoutineWithAnErrorLine) {
    TestWorld world;
    Host& host = GameObject::Create("host").AddComponent<Host>();
    bool after = false;
    RoutineHandle handle = host.StartCoroutine(Throws(after));
    world.Step(2);
    EXPECT_FALSE(after);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(world.HasLine(LogLevel::Error, "Routine stopped by an exception: broken"));
}

}  // namespace

namespace {

// Counts the copies of a lambda's capture that are alive.
struct Tracked {
    // Copies and moves count as births because a moved-from object still gets destroyed;
    // assignment creates nothing and leaves the count alone. The count is signed, so a double
    // destruction shows as a negative number.
    static inline int alive = 0;
    Tracked() { ++alive; }
    Tracked(const Tracked&) { ++alive; }
    Tracked(Tracked&&) noexcept { ++alive; }
    Tracked& operator=(const Tracked&) = default;
    Tracked& operator=(Tracked&&) noexcept = default;
    ~Tracked() { --alive; }
};

// The awaiter is named before it is awaited. Written inside the co_await expression instead,
// g++ 12 destroys the awaiter (and the lambda's captures in it) twice: this count goes below zero
// and a captured shared_ptr is released twice.
Routine NamedConditionWait(const bool* done) {
    Tracked tracked;
    WaitUntil until([tracked, done] { return *done; });
    co_await until;
    // Waits as long as its condition holds, so both waits pass once *done is true. The second
    // starts checking one frame after the first ends, hence the two steps in the test.
    WaitWhile whileNot([tracked, done] { return !*done; });
    co_await whileNot;
}

TEST(Routine, ANamedAwaiterDestroysItsCapturesOnce) {
    TestWorld world;
    GameObject& object = GameObject::Create("host");
    Host& host = object.AddComponent<Host>();
    bool done = false;
    RoutineHandle handle = host.StartCoroutine(NamedConditionWait(&done));
    world.Step();
    EXPECT_TRUE(handle.IsRunning());
    done = true;
    world.Step(2);
    EXPECT_FALSE(handle.IsRunning());
    // Zero means that the local and the captures of both lambdas are gone, even though the handle
    // is still in scope.
    EXPECT_EQ(Tracked::alive, 0);
}

}  // namespace
