/*
 * Fixes the order, removal and re-entrancy rules of Event. Handlers append to a call list or bump
 * counters, and each test raises the event and compares the result. The later tests change the
 * subscriptions from inside a handler, where the change must only show in the next raise.
 */
#include "platform/core/Event.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Platform::Event;

struct Listener {
    std::vector<std::string>* calls;
    std::string name;
    void OnValue(int v) { calls->push_back(name + std::to_string(v)); }
};

// A plain function cannot capture, so it reaches the test's list through this pointer. It must be
// set before a raise that calls FreeHandler, and it points at a local of that test.
std::vector<std::string>* gCalls = nullptr;
void FreeHandler(int v) {
    gCalls->push_back("free" + std::to_string(v));
}

TEST(Event, RaisesInSubscriptionOrderAndRemovesByTheSameCallable) {
    std::vector<std::string> calls;
    gCalls = &calls;
    Event<int> event;
    Listener a{&calls, "a"}, b{&calls, "b"};
    event.Add(&a, &Listener::OnValue);
    event.Add(FreeHandler);
    // Lambdas cannot be compared, so the returned handle is kept as the key for removal.
    auto lambda = event.Add([&calls](int v) { calls.push_back("lambda" + std::to_string(v)); });
    event.Add(&b, &Listener::OnValue);
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "free1", "lambda1", "b1"}));

    calls.clear();
    event.Remove(&a, &Listener::OnValue);
    event.Remove(FreeHandler);
    event.Remove(lambda);
    event.Remove(&a, &Listener::OnValue);  // not subscribed any more: nothing happens
    event(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"b2"}));

    event.Clear();
    EXPECT_TRUE(event.Empty());
}

TEST(Event, HandlerRemovingItselfDuringRaise) {
    Event<> event;
    int selfCalls = 0, otherCalls = 0;
    Event<>::Handle self;
    // Captured by reference: self receives its value only after Add returns, before the first
    // raise.
    self = event.Add([&] {
        ++selfCalls;
        event.Remove(self);
    });
    event.Add([&] { ++otherCalls; });
    event.Invoke();
    event.Invoke();
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(otherCalls, 2);
}

TEST(Event, HandlersAddedDuringRaiseRunFromTheNextRaise) {
    Event<> event;
    int late = 0;
    event.Add([&] { event.Add([&] { ++late; }); });
    event.Invoke();
    EXPECT_EQ(late, 0);
    // This raise also adds another handler, which again has to wait, so late is 1 and not 2.
    event.Invoke();
    EXPECT_EQ(late, 1);
}

TEST(Event, RemovingALaterHandlerDuringRaiseKeepsThisRaiseWhole) {
    // The raise works on the list as it was when it began, like multicast delegates.
    Event<> event;
    int second = 0;
    Event<>::Handle secondHandle;
    event.Add([&] { event.Remove(secondHandle); });
    secondHandle = event.Add([&] { ++second; });
    event.Invoke();
    EXPECT_EQ(second, 1);
    event.Invoke();
    EXPECT_EQ(second, 1);
}

TEST(Event, SameHandlerTwiceRunsTwiceAndRemovalTakesTheLast) {
    std::vector<std::string> calls;
    Event<int> event;
    Listener a{&calls, "a"};
    event.Add(&a, &Listener::OnValue);
    event.Add(&a, &Listener::OnValue);
    event.Invoke(3);
    EXPECT_EQ(calls.size(), 2u);
    event.Remove(&a, &Listener::OnValue);
    calls.clear();
    event.Invoke(4);
    // One Remove drops one of two equal subscriptions, not both.
    EXPECT_EQ(calls.size(), 1u);
}

}  // namespace
