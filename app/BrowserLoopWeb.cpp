// The browser build's frame loop (compiled into the game there only; the guard keeps a native
// build that globs app/ unaffected).
#ifdef __EMSCRIPTEN__

#include "app/BrowserLoop.hpp"

#include "app/GameApp.hpp"
#include "app/PageProbe.hpp"
#include "app/TutorialProbe.hpp"
#include "platform/scene/Engine.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>
#include <string>
#include <utility>

namespace App {

namespace {

constexpr int FramesPerSecond = 30;

// Created by RunInBrowser; lives until the run stops (the page may also just be closed).
struct BrowserLoop {
    std::unique_ptr<GameApp> App;
    double LastFrameMs = 0;
    bool Hidden = false;
};

std::unique_ptr<BrowserLoop> TheLoop;

// clang-format off
EM_JS(void, AnnounceScene, (const char* name), { Module.qsScene = UTF8ToString(name); });
// clang-format on

// clang-format off
EM_JS(void, ReportEnded, (int code), {
    Module.qsExitCode = code;
    if (Module.onEnded) Module.onEnded(code);
});
// clang-format on

// clang-format off
EM_JS(void, ReportNotStartedToPage, (int code), {
    Module.qsExitCode = code;
    if (Module.onNotStarted) Module.onNotStarted(code);
});
// clang-format on

std::string SceneName(const GameApp& app) {
    std::string path = app.GetOptions().scene;
    if (path.empty()) return "main";
    const auto slash = path.find_last_of('/');
    if (slash != std::string::npos) path.erase(0, slash + 1);
    const auto dot = path.find_last_of('.');
    if (dot != std::string::npos && dot > 0) path.erase(dot);
    return path;
}

void Stop(BrowserLoop& loop) {
    emscripten_cancel_main_loop();
    loop.App->Finish();
    ReportEnded(loop.App->ExitCode());
    TheLoop.reset();
}

void Frame(void* context) {
    auto& loop = *static_cast<BrowserLoop*>(context);
    const double now = emscripten_get_now();
    const double delta = (now - loop.LastFrameMs) / 1000.0;
    loop.LastFrameMs = now;
    ProbeFrame(*loop.App, true);
    loop.App->Frame(delta);
    ProbeFrame(*loop.App, false);
    if (!loop.App->Running()) {
        Stop(loop);
        return;
    }
    PublishTutorialProbe(loop.App->GetEngine());
}

// A hidden page gets no animation frames and may be closed without another word, so the pause
// is delivered at once, and a frame of no length follows it right away: the saves and stored
// values the pause asks for are written at that frame's end, not at some later frame.
EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void* context) {
    auto& loop = *static_cast<BrowserLoop*>(context);
    const bool hidden = event->hidden != 0;
    if (hidden == loop.Hidden) return EM_FALSE;
    loop.Hidden = hidden;
    loop.App->GetEngine().SendApplicationPause(hidden);
    if (hidden) {
        loop.App->Frame(0.0);
        if (!loop.App->Running()) Stop(loop);
    }
    return EM_FALSE;
}

}  // namespace

int ReportNotStarted(int exitCode) {
    ReportNotStartedToPage(exitCode);
    return exitCode;
}

void RunInBrowser(std::unique_ptr<GameApp> app) {
    TheLoop = std::make_unique<BrowserLoop>(BrowserLoop{std::move(app), emscripten_get_now(), false});
    AnnounceScene(SceneName(*TheLoop->App).c_str());
    emscripten_set_visibilitychange_callback(TheLoop.get(), EM_FALSE, OnVisibilityChange);
    // The loop owns the run from here, so main() returns without unwinding into it.
    emscripten_set_main_loop_arg(Frame, TheLoop.get(), FramesPerSecond, 0);
}

}  // namespace App

#endif  // __EMSCRIPTEN__
