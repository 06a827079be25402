#pragma once

#include "platform/scene/Engine.hpp"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform::Data {

// Runs file writes off the frame. Natively each job gets a thread of its own; the browser build
// (no threads) and deterministic tests run the jobs at the end of the frame instead. Jobs must
// not touch the scene: they get bytes captured on the main thread and write them.
class BackgroundWriter : public EngineService {
public:
    virtual void Run(std::function<void()> job) = 0;
    // Blocks until every job has finished (the application calls it before exiting).
    virtual void WaitAll() = 0;

    // The engine's writer. When none is installed, installs a ThreadBackgroundWriter (a
    // DeferredBackgroundWriter in the browser build) that the engine waits for when it shuts down.
    static BackgroundWriter& Current();
};

class ThreadBackgroundWriter : public BackgroundWriter {
public:
    ~ThreadBackgroundWriter() override;
    void Run(std::function<void()> job) override;
    void WaitAll() override;

private:
    struct Worker {
        std::thread Thread;
        std::shared_ptr<std::atomic<bool>> Done;
    };
    std::mutex _lock;
    std::vector<Worker> _workers;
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
