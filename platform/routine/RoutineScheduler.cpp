/*
 * Drives coroutines from the frame loop. Start lists a routine, indexes it by owner and steps it
 * at once; ResumeFrame and ResumeFixedStep later step those whose wait IsReady accepts. Step
 * resumes the innermost routine until one waits or the stack is empty, and Finish then destroys
 * the frames and clears the index entry. Stopping a running routine only sets its flag, because
 * its frame cannot be destroyed while it executes.
 */
#include "platform/routine/RoutineScheduler.hpp"

#include <algorithm>

namespace Platform {
namespace {

RoutineScheduler*& CurrentScheduler() {
    static RoutineScheduler* scheduler = nullptr;
    return scheduler;
}

// Frame times are sums of float-sized steps; a wait of 0.1 s at 30 frames per second must end on
// the third frame, not the fourth.
constexpr double kTimeEpsilon = 1e-6;

void DestroyFrames(RoutineState& state) {
    // Innermost first, so a parent's locals outlive the child that may refer to them.
    while (!state.stack.empty()) {
        state.stack.back().destroy();
        state.stack.pop_back();
    }
}

}  // namespace

RoutineState::~RoutineState() {
    DestroyFrames(*this);
}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
    // Another scheduler may have been made current since; it stays current.
    if (CurrentScheduler() == this) CurrentScheduler() = nullptr;
}

RoutineScheduler* RoutineScheduler::Current() {
    return CurrentScheduler();
}
void RoutineScheduler::SetCurrent(RoutineScheduler* scheduler) {
    CurrentScheduler() = scheduler;
}

RoutineHandle RoutineScheduler::Start(Routine routine, const void* ownerObject, const void* ownerComponent) {
    if (!routine.Valid()) return {};
    auto state = std::make_shared<RoutineState>();
    state->scheduler = this;
    state->ownerObject = ownerObject;
    state->ownerComponent = ownerComponent;
    Routine::Handle handle = routine.Release();
    // Set before the first resume, because the awaiters reach the scheduler's clock through it.
    handle.promise().state = state.get();
    state->stack.push_back(handle);
    _routines.push_back(state);
    if (ownerObject) _byOwner[ownerObject].push_back(state);
    RoutineHandle result{state};
    // Comes last, so a stop issued during the routine's first stretch finds it in both lists. A
    // routine that ends without waiting is already finished when Start returns.
    Step(state);
    return result;
}

void RoutineScheduler::Step(const std::shared_ptr<RoutineState>& state) {
    state->running = true;
    while (!state->stopped && !state->stack.empty()) {
        Routine::Handle top = state->stack.back();
        // Clears the previous wait, so a leftover Nested is not mistaken for a newly awaited child
        // after the resume.
        state->wait = RoutineWait{};
        top.resume();
        if (state->stopped) break;
        if (top.done()) {
            // final_suspend always suspends, so an ended frame stays allocated until it is
            // destroyed here.
            top.destroy();
            state->stack.pop_back();
            continue;  // the parent continues after its co_await of this one
        }
        if (state->wait.kind == RoutineWait::Kind::Nested) continue;  // run the child now
        break;
    }
    state->running = false;
    if (state->stopped || state->stack.empty()) Finish(*state);
}

void RoutineScheduler::Finish(RoutineState& state) {
    if (state.finished) return;
    // Set before the frames are destroyed: a local's destructor that stops this same routine then
    // returns early instead of entering Finish again.
    state.finished = true;
    DestroyFrames(state);
    // Also releases the condition and whatever it captured.
    state.wait = RoutineWait{};
    ++_finishedSinceCompact;
    if (state.ownerObject) {
        auto it = _byOwner.find(state.ownerObject);
        if (it != _byOwner.end()) {
            auto& list = it->second;
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [&state](const std::weak_ptr<RoutineState>& weak) {
                                          auto locked = weak.lock();
                                          return !locked || locked.get() == &state;
                                      }),
                       list.end());
            if (list.empty()) _byOwner.erase(it);
        }
    }
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    auto state = handle.Lock();
    if (!state || state->finished) return;
    state->stopped = true;
    // A routine that stops itself is finished by its own Step once it has suspended.
    if (!state->running) Finish(*state);
}

void RoutineScheduler::StopOwnedBy(const void* ownerObject) {
    auto it = _byOwner.find(ownerObject);
    if (it == _byOwner.end()) return;
    // Taken out of the index first, since Finish would otherwise erase from the list being walked.
    std::vector<std::weak_ptr<RoutineState>> owned = std::move(it->second);
    _byOwner.erase(it);
    for (auto& weak : owned) {
        if (auto state = weak.lock()) {
            state->ownerObject = nullptr;  // already out of the index
            Stop(RoutineHandle(state));
        }
    }
}

void RoutineScheduler::StopStartedBy(const void* ownerObject, const void* ownerComponent) {
    auto it = _byOwner.find(ownerObject);
    if (it == _byOwner.end()) return;
    // Collected before stopping, because Finish erases from this owner's list and may remove its
    // map entry. The shared pointers keep the states alive meanwhile.
    std::vector<std::shared_ptr<RoutineState>> matching;
    for (auto& weak : it->second) {
        auto state = weak.lock();
        if (state && state->ownerComponent == ownerComponent) matching.push_back(state);
    }
    for (auto& state : matching) Stop(RoutineHandle(state));
}

void RoutineScheduler::StopAll() {
    // The local list keeps the states alive while they are finished, and _routines is already
    // empty if a frame's destructor looks at it.
    auto all = std::move(_routines);
    _routines.clear();
    for (auto& state : all) {
        state->stopped = true;
        if (!state->running) Finish(*state);
    }
    _byOwner.clear();
}

bool RoutineScheduler::IsReady(const RoutineState& state, bool fixedPhase) const {
    const RoutineWait& wait = state.wait;
    if (fixedPhase) return wait.kind == RoutineWait::Kind::FixedStep && _clock.fixedStep > wait.issuedFixedStep;
    // Even a wait of zero seconds, or a condition that already holds, lasts until the next frame.
    if (_clock.frame <= wait.issuedFrame) return false;
    switch (wait.kind) {
        case RoutineWait::Kind::Seconds:
            // With until at 0.1 and time at 0.0999995, the sum is 0.1000005 and the wait ends.
            return _clock.time + kTimeEpsilon >= wait.until;
        case RoutineWait::Kind::Realtime:
            return _clock.unscaledTime + kTimeEpsilon >= wait.until;
        case RoutineWait::Kind::Condition:
            // An empty condition counts as met.
            return !wait.condition || wait.condition();
        case RoutineWait::Kind::NextFrame:
            return true;
        default:
            return false;
    }
}

void RoutineScheduler::ResumeFrame() {
    // Index loop: routines started while resuming are appended and already ran to their first
    // wait, which cannot hold in the frame that issued it.
    for (size_t i = 0; i < _routines.size(); ++i) {
        // A copy, not a reference: a routine started during Step can reallocate _routines, and
        // StopAll can empty it.
        std::shared_ptr<RoutineState> state = _routines[i];
        if (state->finished || state->running || !IsReady(*state, false)) continue;
        Step(state);
    }
    Compact();
}

// Finished states are left in the list here; the next ResumeFrame compacts it.
void RoutineScheduler::ResumeFixedStep() {
    for (size_t i = 0; i < _routines.size(); ++i) {
        std::shared_ptr<RoutineState> state = _routines[i];
        if (state->finished || state->running || !IsReady(*state, true)) continue;
        Step(state);
    }
}

void RoutineScheduler::Compact() {
    if (_finishedSinceCompact == 0) return;
    // remove_if keeps the remaining routines in their order, which is the order they are resumed
    // in. Must not run inside the index loops, where shifting entries would make them skip a
    // routine.
    _routines.erase(std::remove_if(_routines.begin(), _routines.end(),
                                   [](const std::shared_ptr<RoutineState>& s) { return s->finished; }),
                    _routines.end());
    _finishedSinceCompact = 0;
}

size_t RoutineScheduler::ActiveCount() const {
    // Finished states stay listed until Compact, so the list's size would count too many.
    size_t count = 0;
    for (const auto& state : _routines)
        if (!state->finished) ++count;
    return count;
}

}  // namespace Platform
