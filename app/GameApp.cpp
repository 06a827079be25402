#include "app/GameApp.hpp"

#include "app/AwayFastForward.hpp"
#include "app/BuildDriver.hpp"
#include "app/QuitSignals.hpp"
#include "app/Services.hpp"
#include "game/core/GameManager.hpp"
#include "game/persistence/DataLoader.hpp"
#include "game/persistence/VillageInstall.hpp"
#include "game/ui/AwayProgress.hpp"
#include "game/ui/ScreenLog.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "platform/data/DataFolder.hpp"
#include "platform/data/DataFolderLock.hpp"
#include "platform/data/FileSystem.hpp"
#include "platform/prefs/PrefsStore.hpp"
#include "platform/render/Window.hpp"
#include "platform/ui/UiSystem.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <system_error>

namespace App {

namespace fs = std::filesystem;

GameApp::GameApp(Options options) : _options(std::move(options)) {}

// Covers runs that end without an explicit Finish, such as a Start that failed after creating the
// engine; after a Finish this does nothing.
GameApp::~GameApp() {
    Finish();
}

std::string GameApp::AssetPath(const std::string& relative) {
    // A variable that is set but empty counts as not set.
    if (const char* env = std::getenv("QUILLSTEAD_ASSETS"); env && *env) return std::string(env) + "/" + relative;
#if defined(__EMSCRIPTEN__)
    return "/assets/" + relative;
#else
    // Next to the executable's tree first (an installed copy), then the source tree it was built from.
    std::error_code ignored;
    // If the link cannot be read the path is empty, the loop does not run and the built-in folder
    // is used. Otherwise each parent is tried: for /opt/q/bin/game the folders /opt/q/bin, /opt/q
    // and /opt are searched for assets/scenes, but not the root itself.
    fs::path here = fs::read_symlink("/proc/self/exe", ignored).parent_path();
    for (fs::path p = here; !p.empty() && p != p.root_path(); p = p.parent_path())
        if (fs::is_directory(p / "assets" / "scenes")) return (p / "assets" / relative).string();
    return std::string(QS_ASSET_DIR) + "/" + relative;
#endif
}

std::string GameApp::DefaultDataDir() {
#if defined(__EMSCRIPTEN__)
    // The browser build keeps its files in an IndexedDB-backed folder mounted here.
    return "/data";
#else
    return Platform::Data::DataFolder::Resolve();
#endif
}

bool GameApp::PrepareDataDir() {
    if (_options.dataDir.empty()) _options.dataDir = DefaultDataDir();
    if (_options.dataDir.empty()) {
        std::fprintf(stderr,
                     "quillstead: neither HOME nor XDG_DATA_HOME is set, so there is no default data "
                     "folder: give one with --data-dir DIR\n");
        return false;
    }
    std::error_code error;
    fs::create_directories(_options.dataDir, error);
    if (error || !fs::is_directory(_options.dataDir, error)) {
        std::fprintf(stderr, "quillstead: the data folder %s cannot be used: %s\n", _options.dataDir.c_str(),
                     error ? error.message().c_str() : "not a folder");
        return false;
    }
    // One data folder, one game: a second game would write the same files.
    auto lock = Platform::Data::DataFolderLock::Acquire(_options.dataDir);
    if (!lock) {
        std::fprintf(stderr, "quillstead: %s\n", lock.Error().c_str());
        return false;
    }
    _folderLock = std::move(lock).Value();
#if !defined(__EMSCRIPTEN__)
    // In the browser the folder is kept in the page's storage, which a log written line by line
    // would fill: the page's console (?log=all) is the full log there.
    _logFile.Open(_options.dataDir);
#endif
    RemoveLeftovers();
    // An install of another village that a kill interrupted is finished (or dropped) before
    // anything of the folder is read, so the game opens the old village or the new one whole.
    auto installed = Morlun::GameData::Loader::VillageInstall::Recover(_options.dataDir);
    if (!installed) {
        std::fprintf(stderr, "quillstead: %s\n", installed.Error().c_str());
        return false;
    }
    if (!installed.Value().empty())
        Platform::Log::Warning("Data folder " + _options.dataDir + ": " + installed.Value());
    return true;
}

void GameApp::RemoveLeftovers() {
    // With the folder locked no other game writes here, so the temporary files of processes that
    // have ended are leftovers of writes that never reached their rename.
    std::string error;
    const std::vector<std::string> removed =
        Platform::Data::FileSystem::RemoveLeftoverTemporaries(_options.dataDir, &error);
    if (!removed.empty()) {
        std::string names;
        for (const std::string& name : removed) names += (names.empty() ? "" : ", ") + name;
        Platform::Log::Info("Removed " + std::to_string(removed.size()) + " temporary file" +
                            (removed.size() == 1 ? "" : "s") + " left by ended games in " + _options.dataDir + ": " +
                            names);
    }
    if (!error.empty()) Platform::Log::Warning("Leftover temporary files: " + error);
}

bool GameApp::Start() {
    if (!PrepareDataDir()) {
        _exitCode = 1;
        return false;
    }
    bool wantWindow = !_options.headless;
#if !defined(__EMSCRIPTEN__)
    if (wantWindow && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        if (!_options.screenshot.empty()) {
            std::fprintf(stderr, "quillstead: --screenshot needs a display (run it under xvfb-run)\n");
            _exitCode = 1;
            return false;
        }
        std::fprintf(stderr, "quillstead: no display; running headless\n");
        wantWindow = false;
        _options.headless = true;
    }
#endif
    Platform::EngineSettings settings;
    settings.headless = !wantWindow;
    _engine = std::make_unique<Platform::Engine>(settings);
    _engine->SetDataPath(_options.dataDir);
    Platform::Random::InitState(_options.seedGiven ? _options.seed : static_cast<uint64_t>(std::random_device{}()));

    if (wantWindow && !OpenWindow()) {
        _exitCode = 1;
        return false;
    }
    InstallServices();
    // Nothing is drawn headless: the interface is laid out only when a tap or a reader asks.
    if (!wantWindow) {
        _engine->Service<Platform::UiSystem>().SetLayoutWhenNotDrawn(false);
        _engine->SetFramesShown(false);
    }
    _failedWritesAtStart = Morlun::GameData::Loader::SaveFileWriter::FailedWrites();
    _failedCommitsAtStart = Platform::PrefsStore::FailedCommits();
    if (!LoadScene()) {
        _exitCode = 1;
        return false;
    }
    if (Game::UI::AwayProgress* away = _engine->FindObjectOfType<Game::UI::AwayProgress>()) {
        away->SetAllowed(_options.awayProgress);
        away->SetGivenAway(_options.givenAwaySeconds);
        _away = Platform::Ref<Game::UI::AwayProgress>(away);
    }
    if (!_options.build.empty()) {
        const std::vector<std::string> unknown = BuildDriver::UnknownNames(*_engine, _options.build);
        if (!unknown.empty()) {
            std::fprintf(stderr, "quillstead: --build: no building named \"%s\" in %s (it has: %s)\n%s",
                         unknown.front().c_str(), _scenePath.c_str(), BuildDriver::KnownNames(*_engine).c_str(),
                         UsageText().c_str());
            _exitCode = 2;
            return false;
        }
        _buildDriver = std::make_unique<BuildDriver>(_options.build, stdout);
    }
    return true;
}

bool GameApp::OpenWindow() {
    _window = CreateGameWindow(*_engine);
    if (!_window) {
        std::fprintf(stderr, "quillstead: the window could not be opened\n");
        return false;
    }
    return true;
}

void GameApp::InstallServices() {
    InstallPlatformServices(*_engine, _window.get());
    // A start that cannot load its save files says so on the on-screen log, in red.
    Morlun::GameData::Loader::DataLoader::ScreenLogError = [](const std::string& line) {
        Morlun::Screen::ScreenLog(line, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    };
    // Progress that cannot be stored is said on screen once per failure, as a failed save is.
    Platform::PrefsStore::OnCommitFailed = [](const std::string& line) {
        Morlun::Screen::ScreenLog("Progress not saved: " + line, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    };
}

bool GameApp::LoadScene() {
    _scenePath = _options.scene;
    if (_scenePath.empty()) {
        _scenePath = AssetPath("scenes/main.json");
        if (std::error_code missing; !fs::is_regular_file(_scenePath, missing))
            _scenePath = AssetPath("scenes/demo.json");
        _options.scene = _scenePath;
    }
    try {
        _scene = Platform::LoadSceneFile(*_engine, _scenePath);
    } catch (const Platform::SceneError& e) {
        std::fprintf(stderr, "quillstead: the scene cannot be loaded: %s\n", e.what());
        return false;
    }
    Platform::Log::Info("Scene " + _scenePath + " loaded: " + std::to_string(_engine->ObjectCount()) + " objects");
    return true;
}

double GameApp::GameSeconds() const {
    return _engine ? _engine->Time() : 0.0;
}

void GameApp::Frame(double realDeltaSeconds) {
    if (_finished) return;
    // The time away, when the game asked for it on start: played in slices of a tenth of a
    // second of wall time, each shown as one frame; nobody orders or taps meanwhile.
    if (Game::UI::AwayProgress* away = _away.Get()) {
        const double frameSeconds = 1.0 / 30.0;
        if (AwayFastForward::Slice(*_engine, _window.get(), *away, frameSeconds, 0.1, _options.awaySliceFrames)) {
            if (away->PendingSeconds() <= 0 && _options.headless)
                std::printf("quillstead: %s away: the tribe stored %s\n",
                            Game::UI::AwayProgress::Duration(away->TotalSeconds()).c_str(), away->Summary().c_str());
            CheckHeadlessStart();
            return;
        }
    }
    FrameBegin(*_engine, _window.get());
    _engine->Step(realDeltaSeconds);
    FrameEnd(*_engine, _window.get());
    ++_frames;
    if (_buildDriver) _buildDriver->Update(*_engine);
    CheckHeadlessStart();
}

void GameApp::CheckHeadlessStart() {
    // A window shows the save error panel and waits for the player; a headless run has nobody to
    // ask, so it ends with the same line and a failing status.
    if (!_options.headless || _stopped) return;
    const auto& failure = Morlun::GameData::Loader::DataLoader::Failure();
    if (!failure) return;
    std::fprintf(stderr, "quillstead: %s\n", failure->Line().c_str());
    _exitCode = 1;
    _stopped = true;
}

void GameApp::CheckHeadlessEnd() {
    if (!_options.headless || _exitCode != 0) return;
    const int failed = Morlun::GameData::Loader::SaveFileWriter::FailedWrites() - _failedWritesAtStart;
    if (failed > 0) {
        std::fprintf(stderr, "quillstead: %d save file write%s failed (see the log)\n", failed, failed == 1 ? "" : "s");
        _exitCode = 1;
    }
    const int commits = Platform::PrefsStore::FailedCommits() - _failedCommitsAtStart;
    if (commits > 0) {
        std::fprintf(stderr, "quillstead: the preference store could not be written %d time%s (see the log)\n", commits,
                     commits == 1 ? "" : "s");
        _exitCode = 1;
    }
}

bool GameApp::Running() const {
    if (_finished || _stopped || !_engine) return false;
    if (_engine->QuitRequested()) return false;
    if (QuitSignals::Received() != 0) return false;
    if (_options.seconds && _engine->Time() + 1e-9 >= *_options.seconds) return false;
    return true;
}

void GameApp::PrintSummary() {
    if (!_options.headless) return;
    std::printf("quillstead: ran %llu frames, %.2f s of game time, scene %s, %zu objects, data in %s\n",
                static_cast<unsigned long long>(_frames), GameSeconds(), _scenePath.c_str(), _engine->ObjectCount(),
                _options.dataDir.c_str());
}

void GameApp::Finish() {
    if (_finished || !_engine) return;
    _finished = true;
    if (const int signal = QuitSignals::Received())
        Platform::Log::Info(std::string("Quitting on ") + QuitSignals::Name(signal) +
                            ": saving and closing the session");
    if (!_options.screenshot.empty() && _window) {
        if (!SaveFrame(*_engine, _options.screenshot)) _exitCode = 1;
    }
    if (_buildDriver) _buildDriver->PrintSummary(GameSeconds());
    PrintSummary();
    if (_options.headless && _exitCode == 0) {
        const GameManager* game = _engine->FindObjectOfType<GameManager>();
        if (game && !game->Initialized()) {
            std::fprintf(stderr, "quillstead: the game did not finish starting in %.2f s of game time\n",
                         GameSeconds());
            _exitCode = 1;
        }
    }
    _buildDriver.reset();
    _restart = _engine->RestartRequested();
    _engine->Shutdown();
    // Every write has ended now.
    CheckHeadlessEnd();
    _engine.reset();
    _window.reset();
    _logFile.Close();
    // Only now, with every write done, may another game use the folder.
    _folderLock.reset();
}

}  // namespace App
