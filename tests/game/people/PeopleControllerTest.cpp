#include "game/people/PeopleController.hpp"

#include "game/people/instructions/MoveInstruction.hpp"
#include "game/persistence/SaveRecords.hpp"
#include "tests/game/people/WorkerTestWorld.hpp"

#include <gtest/gtest.h>

using namespace Platform;
using namespace WorkerFixtures;

namespace {

// An order that records how it ran: whether it was already cancelled when its routine began,
// and it runs until cancelled (or for a set time).
class ProbeInstruction final : public BehaviourInstruction {
public:
    ProbeInstruction(::WorkState state, std::string name, double seconds = -1)
        : BehaviourInstruction(state), label(std::move(name)), _seconds(seconds) {
        SetBehaviourActions(ProbeCorr());
    }
    const char* ClassName() const override { return "ProbeInstruction"; }

    std::string label;
    bool started = false;
    bool canceledAtStart = false;
    bool ended = false;

private:
    Routine ProbeCorr() {
        started = true;
        canceledAtStart = _isCanceled;
        if (_seconds >= 0)
            co_await WaitForSeconds(_seconds);
        else
            while (!_isCanceled) co_await NextFrame();
        ended = true;
        SetCompleteState(true);
    }
    double _seconds;
};

struct PeopleControllerTest : WorkerTestWorld {
    void SetUp() override { StartWorld(2); }

    // A regular worker whose save entry says it is available.
    Worker ActiveWorker(const std::string& name, PeopleController::InstructionCreator idle) {
        upgrades->GetPeopleData(0)->IsAwailable = true;
        Worker worker = MakeWorker(name, {3, 0, 3});
        worker.controller->Init(upgrades.get(), 0, nullptr, nullptr, std::move(idle));
        return worker;
    }

    std::vector<std::string> QueueLabels(const PeopleController& controller) {
        std::vector<std::string> labels;
        for (const auto& queued : controller.BehaviourInstructionQueue())
            labels.push_back(static_cast<ProbeInstruction&>(*queued).label);
        return labels;
    }
};

}  // namespace

// The queue rule: with orders waiting, a new one goes before the last waiting one only if that
// one has a lower state; otherwise it is dropped. The current instruction is cancelled either way.
TEST_F(PeopleControllerTest, QueueRuleCases) {
    struct Order {
        WorkState state;
        const char* label;
    };
    struct Case {
        std::vector<Order> orders;
        std::vector<std::string> queue;
    };
    const std::vector<Case> cases = {
        {{{WorkState::Neccessary, "a"}}, {"a"}},
        {{{WorkState::Neccessary, "a"}, {WorkState::Neccessary, "b"}}, {"a"}},
        {{{WorkState::None, "a"}, {WorkState::Neccessary, "b"}}, {"b", "a"}},
        {{{WorkState::None, "a"}, {WorkState::Secondary, "b"}, {WorkState::Neccessary, "c"}}, {"b", "c", "a"}},
        {{{WorkState::Neccessary, "a"}, {WorkState::None, "b"}}, {"a"}},
        {{{WorkState::Secondary, "a"}, {WorkState::Secondary, "b"}}, {"a"}},
    };
    int index = 0;
    for (const Case& c : cases) {
        Worker fresh = MakeIdleWorker("Orc" + std::to_string(index++), {0, 0, 0});
        for (const Order& order : c.orders)
            fresh.controller->SetBehaviour(std::make_shared<ProbeInstruction>(order.state, order.label));
        EXPECT_EQ(QueueLabels(*fresh.controller), c.queue) << index;
        for (const auto& queued : fresh.controller->BehaviourInstructionQueue())
            EXPECT_TRUE(queued->InstructionBasis().has_value());
    }
}

// Two orders in quick succession: the second is dropped while the first waits, but queued once
// the first has been taken; the current instruction is cancelled each time.
TEST_F(PeopleControllerTest, OrdersCancelTheCurrentInstructionAndFollowTheQueue) {
    std::vector<std::shared_ptr<ProbeInstruction>> idles;
    Worker worker = ActiveWorker("Orc", [&idles] {
        idles.push_back(std::make_shared<ProbeInstruction>(WorkState::None, "idle"));
        return idles.back();
    });
    world.RunFor(0.6);
    ASSERT_EQ(idles.size(), 1u);
    ASSERT_TRUE(idles[0]->started);
    auto first = std::make_shared<ProbeInstruction>(WorkState::Neccessary, "first", 5.0);
    auto second = std::make_shared<ProbeInstruction>(WorkState::Neccessary, "second", 5.0);
    worker.controller->SetBehaviour(first);
    worker.controller->SetBehaviour(second);  // the first still waits: dropped
    EXPECT_TRUE(idles[0]->IsCanceled());
    EXPECT_EQ(QueueLabels(*worker.controller), std::vector<std::string>{"first"});
    world.RunFor(0.6);
    ASSERT_TRUE(first->started);
    EXPECT_FALSE(second->started);
    auto third = std::make_shared<ProbeInstruction>(WorkState::Neccessary, "third", 1.0);
    worker.controller->SetBehaviour(third);  // the first has been taken: queued, first cancelled
    EXPECT_TRUE(first->IsCanceled());
    EXPECT_EQ(QueueLabels(*worker.controller), std::vector<std::string>{"third"});
    world.RunFor(7.0);  // the first ignores its cancel and runs its 5 s out, then the third
    EXPECT_TRUE(third->ended);
    // An empty queue brings a fresh default instruction each time.
    world.RunFor(0.6);
    EXPECT_EQ(idles.size(), 2u);
    EXPECT_NE(worker.controller->CurrentBehaviour(), idles[0]);
}

// An order during the random start delay cancels the instruction about to run: it starts with
// its flag already raised.
TEST_F(PeopleControllerTest, AnOrderDuringTheStartDelayCancelsTheInstructionAboutToRun) {
    std::vector<std::shared_ptr<ProbeInstruction>> idles;
    Worker worker = ActiveWorker("Orc", [&idles] {
        idles.push_back(std::make_shared<ProbeInstruction>(WorkState::None, "idle"));
        return idles.back();
    });
    ASSERT_EQ(idles.size(), 1u);
    ASSERT_FALSE(idles[0]->started);  // waiting its delay
    auto order = std::make_shared<ProbeInstruction>(WorkState::Neccessary, "order", 0.5);
    worker.controller->SetBehaviour(order);
    world.RunFor(0.6);
    EXPECT_TRUE(idles[0]->started);
    EXPECT_TRUE(idles[0]->canceledAtStart);
    EXPECT_TRUE(idles[0]->ended);
    world.RunFor(0.6);
    EXPECT_TRUE(order->started);
    EXPECT_FALSE(order->canceledAtStart);
}

// The reward worker comes for a while (real time), walks back to where it stood, reports once,
// and can come again; a second reward while the first loop runs replaces that loop.
TEST_F(PeopleControllerTest, TheRewardWorkerStopsAndStartsAgain) {
    std::vector<std::shared_ptr<ProbeInstruction>> idles;
    Worker worker = MakeWorker("Reward", {10, 0, 0});
    worker.controller->Init(upgrades.get(), [&idles] {
        idles.push_back(std::make_shared<ProbeInstruction>(WorkState::None, "idle"));
        return idles.back();
    });
    EXPECT_FALSE(worker.controller->IsActive());
    EXPECT_FALSE(worker.touch->active);
    int atStart = 0;
    worker.controller->OnStartPosition.Add([&atStart] { ++atStart; });
    auto toCamp = [] {
        return std::make_shared<MoveInstruction>(Morlun::Types::MoveTargetPoint({0, 0, 0}, {0, 0, 1}), 0.0f);
    };
    world.GetEngine().SetTimeScale(2.0);  // the stay runs in real time, the walk in game time
    worker.controller->SetAwailableFromReward(toCamp(), nullptr, 3.0f);
    EXPECT_TRUE(worker.controller->IsActive());
    world.RunFor(1.0);  // 2 s of game time: arrived (10 units at 5 per second), idling
    ASSERT_EQ(idles.size(), 1u);
    world.RunFor(2.1);
    EXPECT_FALSE(worker.controller->IsActive());
    EXPECT_TRUE(idles[0]->IsCanceled());
    ASSERT_TRUE(world.RunUntil([&atStart] { return atStart == 1; }, 200));
    EXPECT_NEAR(worker.controller->GetTransform().Position().x, 10.0f, 1e-4f);
    EXPECT_FALSE(worker.controller->BehaviourRoutine());
    world.RunFor(2.0);
    EXPECT_EQ(atStart, 1);

    // Again, and a second reward half-way: the first loop is stopped, one loop goes on.
    worker.controller->SetAwailableFromReward(toCamp(), nullptr, 3.0f);
    world.RunFor(1.5);
    const size_t before = idles.size();
    worker.controller->SetAwailableFromReward(toCamp(), nullptr, 3.0f);
    world.RunFor(2.0);  // the first stay would have ended by now
    EXPECT_TRUE(worker.controller->IsActive());
    EXPECT_EQ(idles.size(), before + 1);
    ASSERT_TRUE(world.RunUntil([&atStart] { return atStart == 2; }, 300));
    EXPECT_EQ(world.GetEngine().Routines().ActiveCount(), 0u);
}

// An order that reaches the reward worker as its stay ends is dropped with the stay: the next
// stay runs its own order, not the stale one.
TEST_F(PeopleControllerTest, TheRewardWorkerLeavesItsQueuedOrdersBehind) {
    Worker worker = MakeWorker("Reward", {10, 0, 0});
    // An idle turn that ignores cancelling for 5 s, so an order given meanwhile stays queued.
    worker.controller->Init(upgrades.get(),
                            [] { return std::make_shared<ProbeInstruction>(WorkState::None, "idle", 5.0); });
    int atStart = 0;
    worker.controller->OnStartPosition.Add([&atStart] { ++atStart; });
    auto toCamp = [] {
        return std::make_shared<MoveInstruction>(Morlun::Types::MoveTargetPoint({0, 0, 0}, {0, 0, 1}), 0.0f);
    };
    worker.controller->SetAwailableFromReward(toCamp(), nullptr, 3.0f);
    world.RunFor(2.6);
    auto stale = std::make_shared<ProbeInstruction>(WorkState::Neccessary, "stale", 1.0);
    worker.controller->SetBehaviour(stale);
    ASSERT_EQ(QueueLabels(*worker.controller), std::vector<std::string>{"stale"});
    world.RunFor(0.5);
    EXPECT_FALSE(worker.controller->IsActive());
    EXPECT_TRUE(worker.controller->BehaviourInstructionQueue().empty());
    ASSERT_TRUE(world.RunUntil([&atStart] { return atStart == 1; }, 400));

    auto fresh = std::make_shared<ProbeInstruction>(WorkState::Neccessary, "fresh", 1.0);
    worker.controller->SetAwailableFromReward(
        toCamp(), [fresh] { return fresh; }, 3.0f);
    ASSERT_TRUE(world.RunUntil([&fresh] { return fresh->started; }, 200));
    EXPECT_FALSE(stale->started);
}

// A worker that has not been called takes no tap: a tap then would mark it active without a
// behaviour, and the next tower level would call nobody. Once made available it waits (tap
// target on) until the tap, which cancels its activation instruction; it then starts working
// with the start instruction it was given.
TEST_F(PeopleControllerTest, ATapActivatesAWaitingWorker) {
    Worker worker = MakeWorker("New", {0, 0, 0});
    std::vector<std::shared_ptr<ProbeInstruction>> idles;
    worker.controller->Init(upgrades.get(), 1, nullptr, nullptr, [&idles] {
        idles.push_back(std::make_shared<ProbeInstruction>(WorkState::None, "idle"));
        return idles.back();
    });
    EXPECT_FALSE(worker.controller->IsActive());
    EXPECT_FALSE(worker.touch->active);
    worker.touch->OnClick.Invoke();  // a stray tap reaching the handler all the same
    EXPECT_FALSE(worker.controller->IsActive());
    EXPECT_FALSE(world.HasLine(LogLevel::Error, "Click"));
    EXPECT_FALSE(upgrades->GetPeopleData(1)->IsAwailable);
    auto wait = std::make_shared<ProbeInstruction>(WorkState::None, "activate");
    auto start = std::make_shared<ProbeInstruction>(WorkState::Neccessary, "start", 1.0);
    worker.controller->SetAwailable(wait, [start] { return start; });
    EXPECT_TRUE(worker.controller->IsAwaitActivate());
    EXPECT_TRUE(worker.touch->active);
    EXPECT_TRUE(upgrades->GetPeopleData(1)->IsAwailable);
    world.RunFor(1.0);
    EXPECT_FALSE(wait->ended);
    worker.touch->OnClick.Invoke();
    EXPECT_TRUE(world.HasLine(LogLevel::Error, "Click"));
    EXPECT_TRUE(worker.controller->IsActive());
    EXPECT_FALSE(worker.controller->IsAwaitActivate());
    EXPECT_FALSE(worker.touch->active);
    world.RunFor(0.6);
    EXPECT_TRUE(wait->ended);
    EXPECT_TRUE(start->started);
    EXPECT_EQ(worker.visual->calls, (std::vector<std::string>{"await tap", "activated"}));
}
