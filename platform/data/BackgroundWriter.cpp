#include "platform/data/BackgroundWriter.hpp"

namespace Platform::Data {

BackgroundWriter& BackgroundWriter::Current() {
    Engine& engine = Engine::Current();
    if (BackgroundWriter* installed = engine.FindService<BackgroundWriter>()) return *installed;
#if defined(__EMSCRIPTEN__)
    // No threads in the browser build: the writes run at the end of the frame.
    BackgroundWriter& writer = engine.SetService<BackgroundWriter>(std::make_unique<DeferredBackgroundWriter>(engine));
#else
    BackgroundWriter& writer = engine.SetService<BackgroundWriter>(std::make_unique<ThreadBackgroundWriter>());
#endif
    // Quitting waits for every running file write.
    engine.AddShutdownHandler([&writer] { writer.WaitAll(); });
    return writer;
}

ThreadBackgroundWriter::~ThreadBackgroundWriter() { WaitAll(); }

void ThreadBackgroundWriter::Run(std::function<void()> job) {
    std::lock_guard<std::mutex> guard(_lock);
    // Finished threads are joined here so that a long session does not pile them up.
    for (size_t i = 0; i < _workers.size();) {
        if (_workers[i].Done->load()) {
            _workers[i].Thread.join();
            _workers[i] = std::move(_workers.back());
            _workers.pop_back();
        } else {
            ++i;
        }
    }
    auto done = std::make_shared<std::atomic<bool>>(false);
    _workers.push_back({std::thread([job = std::move(job), done] {
                            job();
                            done->store(true);
                        }),
                        done});
}

void ThreadBackgroundWriter::WaitAll() {
    std::vector<Worker> workers;
    {
        std::lock_guard<std::mutex> guard(_lock);
        workers.swap(_workers);
    }
    for (Worker& worker : workers) worker.Thread.join();
}

DeferredBackgroundWriter::DeferredBackgroundWriter(Engine& engine) : _engine(&engine) {
    _phase = engine.AddPhaseHandler(FramePhase::EndOfFrame, [this] { RunPending(); });
}

DeferredBackgroundWriter::~DeferredBackgroundWriter() {
    if (_engine) _engine->RemovePhaseHandler(_phase);
}

void DeferredBackgroundWriter::Run(std::function<void()> job) { _jobs.push_back(std::move(job)); }

void DeferredBackgroundWriter::RunPending() {
    // A job may queue another (a write that ends hands over the newest pending state).
    while (!_jobs.empty()) {
        std::vector<std::function<void()>> jobs;
        jobs.swap(_jobs);
        for (auto& job : jobs) job();
    }
}

}  // namespace Platform::Data
