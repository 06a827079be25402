#include "tests/support/TestWorld.hpp"

#include "platform/core/Random.hpp"

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace Platform::Testing {
namespace {

std::string MakeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillstead-test-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    char* made = mkdtemp(buffer.data());
    return made ? std::string(made) : std::string();
}

}  // namespace

std::string SourcePath(const std::string& relative) {
    const char* env = std::getenv("QS_TEST_SOURCE_DIR");
    std::string root = env && *env ? env : QS_SOURCE_DIR_FOR_SUPPORT;
    return root + "/" + relative;
}

TestWorld::TestWorld(double frameTime, uint64_t seed)
    : _frameTime(frameTime), _seed(seed), _dataDir(MakeTempDir()), _logs(std::make_shared<std::vector<LogLine>>()) {
    auto logs = _logs;
    _previousSink = Log::SetSink([logs](LogLevel level, std::string_view text) {
        logs->push_back(LogLine{level, std::string(text)});
    });
    StartEngine();
}

TestWorld::~TestWorld() {
    _engine.reset();
    Log::SetSink(std::move(_previousSink));
    std::error_code ignored;
    if (!_dataDir.empty()) std::filesystem::remove_all(_dataDir, ignored);
}

void TestWorld::StartEngine() {
    Random::InitState(_seed);
    EngineSettings settings;
    settings.headless = true;
    _engine = std::make_unique<Engine>(settings);
    _engine->SetDataPath(_dataDir);
}

void TestWorld::Restart() {
    _engine.reset();
    StartEngine();
}

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) _engine->Step(_frameTime);
}

void TestWorld::RunFor(double seconds) {
    double target = _engine->UnscaledTime() + seconds - 1e-9;
    while (_engine->UnscaledTime() < target) _engine->Step(_frameTime);
}

bool TestWorld::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        _engine->Step(_frameTime);
    }
    return condition();
}

std::vector<std::string> TestWorld::Lines(LogLevel level) const {
    std::vector<std::string> result;
    for (const auto& line : *_logs)
        if (line.level == level) result.push_back(line.text);
    return result;
}

bool TestWorld::HasLine(LogLevel level, const std::string& text) const {
    for (const auto& line : *_logs)
        if (line.level == level && line.text == text) return true;
    return false;
}

bool TestWorld::HasLineContaining(LogLevel level, const std::string& part) const {
    for (const auto& line : *_logs)
        if (line.level == level && line.text.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace Platform::Testing
