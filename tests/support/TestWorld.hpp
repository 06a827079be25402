#pragma once

#include "platform/core/Log.hpp"
#include "platform/scene/Engine.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Testing {

// A path inside the source tree ("tests/fixtures/nrbf/..."): from QS_TEST_SOURCE_DIR when set,
// else the tree the test was built from.
std::string SourcePath(const std::string& relative);

struct LogLine {
    LogLevel level;
    std::string text;
};

// A headless engine for one test: fixed frame time (1/30 s unless told otherwise), clocks only
// the loop advances, a seeded random generator, a fresh temporary data folder (never the
// player's) and the log captured line by line. Tears everything down when it goes.
class TestWorld {
public:
    explicit TestWorld(double frameTime = 1.0 / 30.0, uint64_t seed = 1);
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;
    ~TestWorld();

    Engine& GetEngine() { return *_engine; }
    double FrameTime() const { return _frameTime; }

    void Step(int frames = 1);
    // Steps whole frames until at least the given real time has passed.
    void RunFor(double seconds);
    // Steps until the condition holds; false if it did not within maxFrames.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 10000);

    const std::vector<LogLine>& Logs() const { return *_logs; }
    std::vector<std::string> Lines(LogLevel level) const;
    bool HasLine(LogLevel level, const std::string& text) const;
    bool HasLineContaining(LogLevel level, const std::string& part) const;
    void ClearLogs() { _logs->clear(); }

    const std::string& DataDir() const { return _dataDir; }

    // Ends this engine and starts a new one on the same data folder, as a restart of the game.
    void Restart();

private:
    void StartEngine();

    double _frameTime;
    uint64_t _seed;
    std::string _dataDir;
    std::shared_ptr<std::vector<LogLine>> _logs;
    std::unique_ptr<Engine> _engine;
    Log::Sink _previousSink;
};

}  // namespace Platform::Testing
