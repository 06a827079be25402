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

ThreadBackgroundWriter::~ThreadBackgroundWriter() {
    {
        std::lock_guard<std::mutex> guard(_lock);
        _stopping = true;
    }
    _wake.notify_all();
    // The worker finishes the queue before it stops: no captured save is dropped on exit.
    if (_thread.joinable()) _thread.join();
}

void ThreadBackgroundWriter::Run(std::function<void()> job) {
    {
        std::lock_guard<std::mutex> guard(_lock);
        _jobs.push_back(std::move(job));
        if (!_thread.joinable()) _thread = std::thread([this] { Work(); });
    }
    _wake.notify_one();
}

void ThreadBackgroundWriter::WaitAll() {
    std::unique_lock<std::mutex> guard(_lock);
    _idle.wait(guard, [this] { return _jobs.empty() && !_busy; });
}

void ThreadBackgroundWriter::Work() {
    std::unique_lock<std::mutex> guard(_lock);
    for (;;) {
        _wake.wait(guard, [this] { return _stopping || !_jobs.empty(); });
        if (_jobs.empty()) return;  // stopping, and nothing left to write
        std::function<void()> job = std::move(_jobs.front());
        _jobs.pop_front();
        _busy = true;
        guard.unlock();
        job();
        guard.lock();
        _busy = false;
        if (_jobs.empty()) _idle.notify_all();
    }
}

DeferredBackgroundWriter::DeferredBackgroundWriter(Engine& engine) : _engine(&engine) {
    _phase = engine.AddPhaseHandler(FramePhase::EndOfFrame, [this] { RunPending(); });
}

DeferredBackgroundWriter::~DeferredBackgroundWriter() {
    if (_engine) _engine->RemovePhaseHandler(_phase);
}

void DeferredBackgroundWriter::Run(std::function<void()> job) {
    _jobs.push_back(std::move(job));
}

void DeferredBackgroundWriter::RunPending() {
    // A job may queue another (a write that ends hands over the newest pending state).
    while (!_jobs.empty()) {
        std::vector<std::function<void()>> jobs;
        jobs.swap(_jobs);
        for (auto& job : jobs) job();
    }
}

}  // namespace Platform::Data
