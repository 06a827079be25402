#pragma once

#include "platform/routine/Routine.hpp"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Platform {

// The clocks a scheduler reads; the frame loop advances them.
struct RoutineClock {
    double time = 0;          // scaled game time
    double unscaledTime = 0;  // real time
    uint64_t frame = 0;
    uint64_t fixedStep = 0;  // number of fixed steps run so far
};

struct RoutineState {
    std::vector<Routine::Handle> stack;  // outermost first; the last one is running or waiting
    RoutineWait wait;
    RoutineScheduler* scheduler = nullptr;
    const void* ownerObject = nullptr;
    const void* ownerComponent = nullptr;
    bool running = false;
    bool stopped = false;
    bool finished = false;

    ~RoutineState();
};

// Runs routines. Routines are resumed in the order in which they were started; a routine that
// awaits another keeps its own place. Started routines run at once to their first wait.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineHandle Start(Routine routine, const void* ownerObject = nullptr, const void* ownerComponent = nullptr);
    void Stop(const RoutineHandle& handle);
    void StopOwnedBy(const void* ownerObject);
    void StopStartedBy(const void* ownerObject, const void* ownerComponent);
    void StopAll();

    // The routine phase of a frame: resumes every routine whose wait holds.
    void ResumeFrame();
    // After each fixed step: resumes the routines waiting for it.
    void ResumeFixedStep();

    RoutineClock& Clock() { return _clock; }
    const RoutineClock& Clock() const { return _clock; }
    size_t ActiveCount() const;

    static RoutineScheduler* Current();
    static void SetCurrent(RoutineScheduler* scheduler);

private:
    friend class Routine;
    bool IsReady(const RoutineState& state, bool fixedPhase) const;
    void Step(const std::shared_ptr<RoutineState>& state);
    void Finish(RoutineState& state);
    void Compact();

    RoutineClock _clock;
    std::vector<std::shared_ptr<RoutineState>> _routines;
    std::unordered_map<const void*, std::vector<std::weak_ptr<RoutineState>>> _byOwner;
    size_t _finishedSinceCompact = 0;
};

}  // namespace Platform
