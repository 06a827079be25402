#include "game/types/YieldSimpleEvent.hpp"

namespace Morlun::Types {

YieldSimpleEvent::YieldSimpleEvent() : _state(std::make_shared<State>()) {}

YieldSimpleEvent::YieldSimpleEvent(const YieldSimpleEvent& other) : _state(std::make_shared<State>(*other._state)) {}

YieldSimpleEvent& YieldSimpleEvent::operator=(const YieldSimpleEvent& other) {
    if (this != &other) _state = std::make_shared<State>(*other._state);
    return *this;
}

void YieldSimpleEvent::Invoke() {
    _state->happened = true;
}

Platform::Routine YieldSimpleEvent::WaitForEvent() {
    return WaitCorr(_state);
}

// A static coroutine with the state as a by-value parameter: the frame keeps the state alive on
// its own, whatever happens to the signal object while the routine waits. The condition reads it
// through a plain pointer: the frame's copy is what keeps it alive, and a shared_ptr captured in
// an awaited temporary is released twice by g++ 12's coroutine code.
Platform::Routine YieldSimpleEvent::WaitCorr(std::shared_ptr<State> state) {
    State* flag = state.get();
    co_await Platform::WaitUntil([flag] { return flag->happened; });
    state->happened = false;
}

}  // namespace Morlun::Types
