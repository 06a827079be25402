#pragma once

#include "platform/scene/Engine.hpp"
#include "tests/support/LogCapture.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Testing {

// A path inside the source tree ("tests/fixtures/nrbf/..."): from QS_TEST_SOURCE_DIR when set,
// else the tree the test was built from.
std::string SourcePath(const std::string& relative);

// Process-wide state that outlives an engine (a mode switch, a cache of loaded data) and that a
// test may change: every reset added here runs when a TestWorld starts and again when it ends
// (while its engine still exists), so no test inherits another's and none resets by hand. The
// game's own switches are added by tests/support/GameSwitches.cpp, linked into every game test.
void AddProcessReset(std::function<void()> reset);
void RunProcessResets();

// A headless engine for one test: fixed frame time (1/30 s unless told otherwise), clocks only
// the loop advances, a seeded random generator, a fresh temporary data folder (never the
// player's), the log captured line by line and the process-wide switches reset. Tears everything
// down when it goes.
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

    const LogCapture& GetLog() const { return _log; }
    const std::vector<LogLine>& Logs() const { return _log.Logs(); }
    std::vector<std::string> Lines(LogLevel level) const { return _log.Lines(level); }
    bool HasLine(LogLevel level, const std::string& text) const { return _log.HasLine(level, text); }
    bool HasLineContaining(LogLevel level, const std::string& part) const {
        return _log.HasLineContaining(level, part);
    }
    void ClearLogs() { _log.Clear(); }

    const std::string& DataDir() const { return _dataDir; }

    // Ends this engine and starts a new one on the same data folder, as a restart of the game
    // (the process-wide switches are reset as well).
    void Restart();

private:
    void StartEngine();

    double _frameTime;
    uint64_t _seed;
    std::string _dataDir;
    LogCapture _log;
    std::unique_ptr<Engine> _engine;
};

}  // namespace Platform::Testing
