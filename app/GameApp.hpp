#pragma once

#include "app/LogFile.hpp"
#include "app/Options.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/Ref.hpp"
#include "platform/scene/SceneFile.hpp"

#include <memory>
#include <string>

namespace Platform {
class Window;
namespace Data {
class DataFolderLock;
}
}  // namespace Platform

namespace Game::UI {
class AwayProgress;
}

namespace App {

class BuildDriver;

// One run of the game: the engine, its services, the scene. The native main loop, the browser's
// animation-frame loop and the screenshot run all drive it one frame at a time.
class GameApp {
public:
    explicit GameApp(Options options);
    ~GameApp();

    // Sets everything up and loads the scene. False (after printing why) when the run cannot
    // start; ExitCode() then says how the process ends.
    bool Start();
    // One frame of the given real duration.
    void Frame(double realDeltaSeconds);
    bool Running() const;
    // Ends the run: waits for file writes, commits the stores, closes the window.
    void Finish();

    int ExitCode() const { return _exitCode; }
    // Whether the game asked to be started again once this run has finished (a backup was chosen
    // to be loaded at the next start).
    bool RestartRequested() const { return _restart; }
    Platform::Engine& GetEngine() { return *_engine; }
    Platform::Window* GetWindow() { return _window.get(); }
    bool Windowed() const { return _window != nullptr; }
    const Options& GetOptions() const { return _options; }
    // Game time the run has reached (the --seconds limit compares with it).
    double GameSeconds() const;

    static std::string AssetPath(const std::string& relative);
    static std::string DefaultDataDir();

private:
    bool OpenWindow();
    bool PrepareDataDir();
    void RemoveLeftovers();
    void InstallServices();
    bool LoadScene();
    void PrintSummary();
    void CheckHeadlessStart();
    void CheckHeadlessEnd();

    Options _options;
    std::unique_ptr<Platform::Data::DataFolderLock> _folderLock;
    LogFile _logFile;
    std::unique_ptr<Platform::Window> _window;
    std::unique_ptr<Platform::Engine> _engine;
    Platform::LoadedScene _scene;
    std::string _scenePath;
    int _exitCode = 0;
    bool _finished = false;
    bool _restart = false;
    bool _stopped = false;  // a headless run that cannot go on
    int _failedWritesAtStart = 0;
    int _failedCommitsAtStart = 0;
    uint64_t _frames = 0;
    std::unique_ptr<BuildDriver> _buildDriver;
    Platform::Ref<Game::UI::AwayProgress> _away;  // the time away to play on start, if the scene has it
};

}  // namespace App
