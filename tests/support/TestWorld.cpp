/*
 * Runs an engine on a temporary data folder and lets a test advance it frame by frame.
 * Construction makes the folder, runs the registered resets and then starts the engine.
 * Destruction runs the resets again, drops the engine and only then deletes the folder. Restart
 * keeps the folder, frame time and seed.
 */
#include "tests/support/TestWorld.hpp"

#include "platform/core/Random.hpp"

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace Platform::Testing {
namespace {

std::string MakeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillstead-test-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    char* made = mkdtemp(buffer.data());
    return made ? std::string(made) : std::string();
}

std::vector<std::function<void()>>& ProcessResets() {
    // Built on first use, so static initialisers in other files can add resets in any order.
    static std::vector<std::function<void()>> resets;
    return resets;
}

}  // namespace

void AddProcessReset(std::function<void()> reset) {
    ProcessResets().push_back(std::move(reset));
}

void RunProcessResets() {
    for (const auto& reset : ProcessResets()) reset();
}

std::string SourcePath(const std::string& relative) {
    const char* env = std::getenv("QS_TEST_SOURCE_DIR");
    std::string root = env && *env ? env : QS_SOURCE_DIR_FOR_SUPPORT;
    return root + "/" + relative;
}

TestWorld::TestWorld(double frameTime, uint64_t seed) : _frameTime(frameTime), _seed(seed), _dataDir(MakeTempDir()) {
    RunProcessResets();
    StartEngine();
}

TestWorld::~TestWorld() {
    // Resets may wait for the engine's file writes, so they run before it goes.
    RunProcessResets();
    _engine.reset();
    std::error_code ignored;
    if (!_dataDir.empty()) std::filesystem::remove_all(_dataDir, ignored);
}

void TestWorld::StartEngine() {
    // Seeded before the engine exists, so a restart begins from the same random state.
    Random::InitState(_seed);
    EngineSettings settings;
    settings.headless = true;
    _engine = std::make_unique<Engine>(settings);
    _engine->SetDataPath(_dataDir);
}

void TestWorld::Restart() {
    // A restart is a new process: the switches start over too.
    RunProcessResets();
    _engine.reset();
    StartEngine();
}

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) _engine->Step(_frameTime);
}

void TestWorld::RunFor(double seconds) {
    // The small tolerance absorbs rounding: thirty steps of 1/30 may sum to just under 1.0 and
    // would otherwise cost an extra frame.
    double target = _engine->UnscaledTime() + seconds - 1e-9;
    while (_engine->UnscaledTime() < target) _engine->Step(_frameTime);
}

bool TestWorld::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        _engine->Step(_frameTime);
    }
    // Looks once more after the last step, so a maxFrames of 0 still tests the condition.
    return condition();
}

}  // namespace Platform::Testing
