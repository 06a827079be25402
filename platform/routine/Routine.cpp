/*
 * Suspends routines by recording what they wait for. An awaiter's await_suspend fills a
 * RoutineWait and stores it in the RoutineState its promise points to; control then returns to
 * RoutineScheduler::Step, and IsReady later checks the wait against the clocks. The promise's
 * state must therefore be set before a body runs: Start does it for the outermost routine,
 * Routine::await_suspend for a nested one.
 */
#include "platform/routine/Routine.hpp"

#include "platform/core/Log.hpp"
#include "platform/routine/RoutineScheduler.hpp"

#include <exception>
#include <string>

namespace Platform {
namespace {

RoutineState& StateOf(Routine::Handle handle) {
    return *handle.promise().state;
}

// Stamps the wait with the current counters, so a wait issued in frame 7 is first considered in
// frame 8.
void Issue(Routine::Handle handle, RoutineWait wait) {
    RoutineState& state = StateOf(handle);
    const RoutineClock& clock = state.scheduler->Clock();
    wait.issuedFrame = clock.frame;
    wait.issuedFixedStep = clock.fixedStep;
    state.wait = std::move(wait);
}

}  // namespace

void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown exception";
    try {
        // The exception is still being handled here, so it can be rethrown to find its type.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::Error("Routine stopped by an exception: " + what);
    // An exception ends the whole chain of nested routines, not just the innermost one.
    if (state) state->stopped = true;
}

void Routine::await_suspend(Handle parent) {
    RoutineState& state = StateOf(parent);
    // Ownership of the frame passes to the stack, so the awaited Routine's destructor leaves it
    // alone. Step sees Nested and resumes the child at once.
    Handle child = std::exchange(_handle, {});
    child.promise().state = &state;
    state.stack.push_back(child);
    state.wait = RoutineWait{};
    state.wait.kind = RoutineWait::Kind::Nested;
}

void WaitForSeconds::await_suspend(Routine::Handle handle) const {
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::Seconds;
    wait.until = StateOf(handle).scheduler->Clock().time + seconds;
    Issue(handle, std::move(wait));
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle handle) const {
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::Realtime;
    wait.until = StateOf(handle).scheduler->Clock().unscaledTime + seconds;
    Issue(handle, std::move(wait));
}

void WaitUntil::await_suspend(Routine::Handle handle) {
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::Condition;
    wait.condition = std::move(condition);
    Issue(handle, std::move(wait));
}

void WaitWhile::await_suspend(Routine::Handle handle) {
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::Condition;
    // Inverted, so that IsReady needs only one kind for both condition waits.
    wait.condition = [c = std::move(condition)]() { return !c(); };
    Issue(handle, std::move(wait));
}

void NextFrame::await_suspend(Routine::Handle handle) const {
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::NextFrame;
    Issue(handle, std::move(wait));
}

void WaitForFixedUpdate::await_suspend(Routine::Handle handle) const {
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::FixedStep;
    Issue(handle, std::move(wait));
}

bool RoutineHandle::IsRunning() const {
    auto state = _state.lock();
    return state && !state->stopped && !state->finished;
}

}  // namespace Platform
