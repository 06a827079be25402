// The quillstead executable: the windowed game, headless runs, screenshots and the save tools.
#include "app/BrowserLoop.hpp"
#include "app/GameApp.hpp"
#include "app/LogFile.hpp"
#include "app/Options.hpp"
#include "app/QuitSignals.hpp"
#include "app/SaveTool.hpp"
#include "app/sim/Simulate.hpp"
#include "platform/render/FramePacer.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>

namespace {

#if !defined(__EMSCRIPTEN__)
constexpr double kFrameTime = 1.0 / 30.0;

int RunGame(App::GameApp& app) {
    if (!app.Start()) return app.ExitCode();
    const bool fixedSteps = !app.Windowed() || app.GetOptions().seconds.has_value();
    const bool paced = App::PacedToRealTime(app.GetOptions(), app.Windowed());
    // Paced to 30 frames per second in a window; headless and screenshot runs go as fast as they can.
    Platform::FramePacer pacer(30);
    while (app.Running()) {
        if (fixedSteps) {
            // Headless runs, screenshots and timed runs step a fixed frame time, so a seed repeats.
            app.Frame(kFrameTime);
            if (paced) pacer.Wait();
        } else {
            app.Frame(pacer.Wait());
        }
    }
    app.Finish();
    return app.ExitCode();
}
#endif

}  // namespace

int main(int argc, char** argv) {
#if !defined(__EMSCRIPTEN__)
    if (App::Sim::IsSimulateCommand(argc, argv)) return App::Sim::RunSimulateCommand(argc, argv);
#endif
    App::Options options;
    int exitCode = 0;
#if defined(__EMSCRIPTEN__)
    // The browser calls one frame per animation frame and keeps the run alive after main returns;
    // a run that never starts is reported to the page, which would otherwise wait for ever.
    if (App::ParseOptions(argc, argv, options, exitCode) == App::ParseOutcome::Exit)
        return App::ReportNotStarted(exitCode);
    App::LogFile::SetUpConsole(options.verbose);
    if (!options.saveCommand.empty()) return RunSaveTool(options.saveCommand, std::cin, std::cout, std::cerr);
    auto app = std::make_unique<App::GameApp>(options);
    if (!app->Start()) return App::ReportNotStarted(app->ExitCode());
    App::RunInBrowser(std::move(app));
    return 0;
#else
    if (App::ParseOptions(argc, argv, options, exitCode) == App::ParseOutcome::Exit) return exitCode;
    App::LogFile::SetUpConsole(options.verbose);
    if (!options.saveCommand.empty()) return RunSaveTool(options.saveCommand, std::cin, std::cout, std::cerr);
    // A signal to end is a quit like the player's own; the simulator keeps the default, as a
    // simulation cut short is not a finished one.
    App::QuitSignals::Install();
    bool restart = false;
    int code = 0;
    {
        App::GameApp app(options);
        code = RunGame(app);
        restart = app.RestartRequested() && code == 0;
    }
    if (restart) {
        // The same program with the same words: the new run starts on the village chosen. The
        // data folder's lock went with the run that just ended.
        ::execv("/proc/self/exe", argv);
        std::cerr << "quillstead: the game could not start again (" << std::strerror(errno)
                  << "); start it again to play the chosen village\n";
        return 1;
    }
    return code;
#endif
}
