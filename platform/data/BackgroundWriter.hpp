#pragma once

#include "platform/scene/Engine.hpp"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform::Data {

// Runs file writes off the frame. Natively a worker thread runs them; the browser build (no
// threads) and deterministic tests run the jobs at the end of the frame instead. Jobs must not
// touch the scene: they get bytes captured on the main thread and write them.
class BackgroundWriter : public EngineService {
public:
    virtual void Run(std::function<void()> job) = 0;
    // Blocks until every job has finished (the application calls it before exiting).
    virtual void WaitAll() = 0;

    // The engine's writer. When none is installed, installs a ThreadBackgroundWriter (a
    // DeferredBackgroundWriter in the browser build) that the engine waits for when it shuts down.
    static BackgroundWriter& Current();
};

// One long-lived worker thread that runs the jobs in the order they came. Starting a thread per
// save would cost the main thread tens of microseconds each time; handing a job to a waiting
// thread costs about one. Files are written one after another, which suits a device that
// flushes each of them to disk anyway.
class ThreadBackgroundWriter : public BackgroundWriter {
public:
    ~ThreadBackgroundWriter() override;
    void Run(std::function<void()> job) override;
    void WaitAll() override;

private:
    void Work();

    std::mutex _lock;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::function<void()>> _jobs;
    bool _busy = false;
    bool _stopping = false;
    std::thread _thread;
};

// Queues jobs and runs them when RunPending is called: at the end of each frame when attached
// to an engine, or by hand in tests.
class DeferredBackgroundWriter : public BackgroundWriter {
public:
    DeferredBackgroundWriter() = default;
    explicit DeferredBackgroundWriter(Engine& engine);
    ~DeferredBackgroundWriter() override;
    void Run(std::function<void()> job) override;
    void WaitAll() override { RunPending(); }
    void RunPending();
    size_t PendingCount() const { return _jobs.size(); }

private:
    Engine* _engine = nullptr;
    Engine::PhaseHandlerId _phase = 0;
    std::vector<std::function<void()>> _jobs;
};

}  // namespace Platform::Data
