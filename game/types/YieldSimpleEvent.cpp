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
// through a plain pointer: the frame's copy is what keeps it alive. The awaiter is named before it
// is awaited: g++ 12 destroys an awaiter or lambda made inside the co_await expression twice.
Platform::Routine YieldSimpleEvent::WaitCorr(std::shared_ptr<State> state) {
    State* flag = state.get();
    Platform::WaitUntil happened([flag] { return flag->happened; });
    co_await happened;
    state->happened = false;
}

}  // namespace Morlun::Types
