#pragma once

#include "platform/routine/Routine.hpp"

#include <memory>

namespace Morlun::Types {

// A one-shot signal that one part of the game raises and a waiting routine passes through.
// An Invoke is remembered until a waiter passes; that waiter clears it, so each Invoke lets
// exactly one pass of WaitForEvent through, and several Invokes before a pass count as one.
//
// The flag lives in shared state that a running WaitForEvent holds too, so a waiter never reads
// a destroyed signal. A copy (a component cloned from its template) gets a flag of its own.
class YieldSimpleEvent {
public:
    YieldSimpleEvent();
    YieldSimpleEvent(const YieldSimpleEvent& other);
    YieldSimpleEvent& operator=(const YieldSimpleEvent& other);

    void Invoke();
    // Waits (checked once per frame) until the flag is set, then clears it and ends. Yield it
    // from a routine: co_await signal.WaitForEvent();
    Platform::Routine WaitForEvent();

    bool IsHappened() const { return _state->happened; }
    // Forgets an Invoke that no waiter has passed yet.
    void Clear() { _state->happened = false; }

private:
    struct State {
        bool happened = false;
    };
    static Platform::Routine WaitCorr(std::shared_ptr<State> state);

    std::shared_ptr<State> _state;
};

}  // namespace Morlun::Types
