#include "fuzz/FuzzTargets.hpp"

#include "app/Options.hpp"
#include "app/Services.hpp"
#include "game/buildings/BuildLevelsInfoList.hpp"
#include "game/monetization/AnalyticsTimerService.hpp"
#include "game/people/upgrades/PeoplesUpgradeCostList.hpp"
#include "game/persistence/PPGenericStorage.hpp"
#include "platform/core/Log.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneFile.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

namespace Fuzz {
namespace {

std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

[[noreturn]] void Broken(const std::string& what) {
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    std::abort();
}

// Collects the engine log's error lines while it lives; the other lines are dropped.
class ErrorLines {
public:
    ErrorLines() {
        _old = Platform::Log::SetSink([this](Platform::LogLevel level, std::string_view line) {
            if (level == Platform::LogLevel::Error) _lines.emplace_back(line);
        });
    }
    ~ErrorLines() { Platform::Log::SetSink(_old); }
    const std::vector<std::string>& Lines() const { return _lines; }

private:
    Platform::Log::Sink _old;
    std::vector<std::string> _lines;
};

// A folder of our own for what the game writes while a scene wakes; emptied after each input.
const std::string& ScratchFolder() {
    // Never destroyed: the exit handler that removes the folder runs after static destructors.
    static const std::string* folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillstead-fuzz-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        const char* made = mkdtemp(buffer.data());
        if (!made) Broken("cannot create a scratch folder");
        auto* path = new std::string(made);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchFolder(), ignored);
        });
        return path;
    }();
    return *folder;
}

void EmptyFolder(const std::string& folder) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

// Standard output and standard error of one call, caught in a temporary file. QS_FUZZ_SHOW_OUTPUT
// leaves them alone (to see a sanitizer's report while reproducing a finding).
class CapturedOutput {
public:
    CapturedOutput() : _show(std::getenv("QS_FUZZ_SHOW_OUTPUT") != nullptr) {
        if (_show) return;
        std::fflush(stdout);
        std::fflush(stderr);
        _file = std::tmpfile();
        if (!_file) Broken("cannot create a temporary file");
        _savedOut = ::dup(1);
        _savedErr = ::dup(2);
        ::dup2(::fileno(_file), 1);
        ::dup2(::fileno(_file), 2);
    }
    ~CapturedOutput() { Restore(); }

    // Ends the capture and returns what was written (empty when shown instead).
    std::string Take() {
        if (_show || !_file) return {};
        Restore();
        std::string text;
        std::rewind(_file);
        char buffer[4096];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, _file)) > 0) text.append(buffer, got);
        std::fclose(_file);
        _file = nullptr;
        return text;
    }

private:
    void Restore() {
        if (_savedOut < 0) return;
        std::fflush(stdout);
        std::fflush(stderr);
        ::dup2(_savedOut, 1);
        ::dup2(_savedErr, 2);
        ::close(_savedOut);
        ::close(_savedErr);
        _savedOut = _savedErr = -1;
    }

    bool _show;
    std::FILE* _file = nullptr;
    int _savedOut = -1;
    int _savedErr = -1;
};

std::string AssetPath(const std::string& relative) {
    return std::string(QS_FUZZ_ASSET_DIR) + "/" + relative;
}

}  // namespace

void RequireOneLine(const char* what, const std::string& message) {
    if (message.empty()) Broken(std::string(what) + ": refused with an empty message");
    if (message.find('\n') != std::string::npos || message.find('\r') != std::string::npos) {
        Broken(std::string(what) + ": refused with more than one line: " + message);
    }
}

bool RunPrefsRecordInput(const uint8_t* data, size_t size) {
    using Morlun::Analytics::AnalitycData;
    using Morlun::GameData::PPSave::PPGenericStorage;
    const std::string text = Text(data, size);
    const std::string key = "AnalitycTimer";
    Platform::Engine engine;
    Platform::PrefsStore& store = Platform::PrefsStore::Current();
    store.SetString(key, text);

    ErrorLines errors;
    bool accepted = false;
    {
        auto fallback = std::make_shared<AnalitycData>();
        PPGenericStorage<AnalitycData> handler(key, fallback);
        accepted = handler.Value() != fallback;
        if (accepted) {
            // What was read is written back in the record's own form, and that form reads back the same.
            const std::string written = store.GetString(key);
            const nlohmann::json again = nlohmann::json::parse(written, nullptr, false);
            if (again.is_discarded()) Broken("a read record was written back as text that is not JSON: " + written);
            const AnalitycData reread = again.get<AnalitycData>();
            if (PPGenericStorage<AnalitycData>::ToJson(reread) != written) {
                Broken("a read record does not read back the same: " + written);
            }
        } else {
            // Refused: one line says so, and the stored text is kept for inspection.
            if (errors.Lines().size() != 1) {
                Broken("a refused record logged " + std::to_string(errors.Lines().size()) + " error lines");
            }
            RequireOneLine("preference record", errors.Lines().front());
            if (!store.HasKey(key) || store.GetString(key) != text) Broken("a refused record was overwritten");
        }
    }
    // The play-time timer runs a few frames on what was stored.
    Platform::GameObject& object = engine.CreateObject("Timer");
    auto& timer = object.AddComponent<Morlun::Analytics::AnalyticsTimerService>();
    timer.Init();
    timer.Begin();
    for (int frame = 0; frame < 3; ++frame) engine.Step(1.0 / 30.0);
    timer.OnApplicationPause(true);
    timer.OnApplicationPause(false);
    return accepted;
}

bool RunSceneInput(const uint8_t* data, size_t size) {
    const std::string text = Text(data, size);
    const std::string& folder = ScratchFolder();
    bool accepted = false;
    {
        Platform::Engine engine;
        engine.SetDataPath(folder);
        ErrorLines errors;
        App::InstallPlatformServices(engine, nullptr);
        try {
            // Named as a file beside the real scenes, so that their includes and data files resolve.
            Platform::LoadSceneText(engine, text, AssetPath("scenes/fuzz-input.json"));
            accepted = true;
        } catch (const Platform::SceneError& e) {
            RequireOneLine("scene", e.what());
        }
    }
    EmptyFolder(folder);
    return accepted;
}

bool RunLevelListInput(const uint8_t* data, size_t size) {
    Platform::Engine engine;
    auto list = BuildLevelsInfoList::FromJsonText(Text(data, size), "fuzz-input.json", AssetPath("data/buildings"));
    if (!list) {
        RequireOneLine("level list", list.Error());
        return false;
    }
    // Every level the game can ask for is described, past the authored ones too, up to the
    // highest level a save file can hold.
    const auto& levels = list.Value()->buildLevelInfos;
    for (int level = 0; level < static_cast<int>(levels.size()) + 3; ++level) {
        list.Value()->GetBuildLevelInfo(level);
    }
    for (int level : {1000, 1000000, std::numeric_limits<int>::max()}) list.Value()->GetBuildLevelInfo(level);
    return true;
}

bool RunCostListInput(const uint8_t* data, size_t size) {
    auto list = PeoplesUpgradeCostList::FromJsonText(Text(data, size), "fuzz-input.json");
    if (!list) {
        RequireOneLine("cost list", list.Error());
        return false;
    }
    return true;
}

bool RunCommandLineInput(const uint8_t* data, size_t size) {
    std::vector<std::string> words{"quillstead"};
    std::string word;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word.push_back(static_cast<char>(data[i]));
        }
    }
    if (!word.empty() || words.size() == 1) words.push_back(word);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    App::Options options;
    int exitCode = -1;
    CapturedOutput capture;
    const App::ParseOutcome outcome = App::ParseOptions(static_cast<int>(words.size()), argv.data(), options, exitCode);
    const std::string output = capture.Take();
    if (std::getenv("QS_FUZZ_SHOW_OUTPUT")) return outcome == App::ParseOutcome::Run;
    if (outcome == App::ParseOutcome::Run) {
        if (!output.empty()) Broken("an accepted command line printed: " + output);
        return true;
    }
    if (exitCode == 0) return false;  // --help or --version
    if (exitCode != 2) Broken("a refused command line exited with " + std::to_string(exitCode));
    // One line naming what is wrong, then the usage.
    const size_t end = output.find('\n');
    if (output.rfind("quillstead: ", 0) != 0 || end == std::string::npos) {
        Broken("a refused command line did not start with one line naming it: " + output);
    }
    if (output.substr(end + 1) != App::UsageText()) {
        Broken("a refused command line printed more than one line before the usage: " + output);
    }
    return false;
}

}  // namespace Fuzz
