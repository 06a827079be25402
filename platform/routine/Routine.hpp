#pragma once

#include "platform/routine/Coroutine.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace Platform {

class RoutineScheduler;
struct RoutineState;

// A resumable routine: a C++20 coroutine returning Routine. It does nothing until started on a
// component (Component::StartCoroutine) or awaited by another routine, which then runs it nested
// to its end. Awaiters' await_suspend return void, which both toolchains handle without
// tail calls.
class [[nodiscard]] Routine {
public:
    struct promise_type {  // NOLINT(readability-identifier-naming): the name the language looks for
        RoutineState* state = nullptr;

        Routine get_return_object() { return Routine(Coro::coroutine_handle<promise_type>::from_promise(*this)); }
        Coro::suspend_always initial_suspend() noexcept { return {}; }
        Coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = Coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : _handle(handle) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(_handle); }
    Handle Release() { return std::exchange(_handle, {}); }

    // Awaiting a routine runs it nested: the caller continues when it has ended.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    void await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind : uint8_t { None, Seconds, Realtime, Condition, NextFrame, FixedStep, Nested };
    Kind kind = Kind::None;
    double until = 0;
    uint64_t issuedFrame = 0;
    uint64_t issuedFixedStep = 0;
    std::function<bool()> condition;
};

// Seconds of game time (scaled by the time scale).
struct WaitForSeconds {
    double seconds;
    explicit WaitForSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

// Seconds of real time, unaffected by the time scale.
struct WaitForSecondsRealtime {
    double seconds;
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

// Resumes on the first frame (after the one that suspended) on which the condition holds; the
// condition is evaluated once per frame, in the routine phase.
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle);
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> condition;
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle);
    void await_resume() const noexcept {}
};

// The next frame's routine phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

// After the next fixed (physics) step.
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

// Refers to a started routine; empty once it has ended or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : _state(std::move(state)) {}
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    std::shared_ptr<RoutineState> Lock() const { return _state.lock(); }
    bool operator==(const RoutineHandle& other) const {
        return !_state.owner_before(other._state) && !other._state.owner_before(_state);
    }

private:
    std::weak_ptr<RoutineState> _state;
};

}  // namespace Platform
