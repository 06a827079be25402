#include "app/AwayFastForward.hpp"

#include "app/Services.hpp"
#include "game/ui/AwayProgress.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/ui/DebugGui.hpp"

#include <chrono>
#include <cmath>

namespace App {

bool AwayFastForward::Slice(Platform::Engine& engine, Platform::Window* window, Game::UI::AwayProgress& away,
                            double frameSeconds, double wallBudgetSeconds, int64_t maxFrames) {
    if (away.PendingSeconds() <= 0) return false;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const bool drawing = engine.Drawing();
    engine.SetDrawing(false);
    engine.SetPlayingTimeAway(true);
    // Whole frames: the time away is played as the frames the open game would have stepped.
    int64_t left = static_cast<int64_t>(std::ceil(away.PendingSeconds() / frameSeconds - 1e-6));
    int64_t stepped = 0;
    while (left > 0) {
        const bool last =
            left == 1 || (maxFrames > 0 && stepped + 1 >= maxFrames) ||
            (maxFrames <= 0 && std::chrono::duration<double>(Clock::now() - start).count() >= wallBudgetSeconds);
        if (last) {
            // The slice's last frame is shown, with the progress, and takes the window's events.
            engine.SetDrawing(drawing);
            FrameBegin(engine, window);
        }
        engine.Step(frameSeconds);
        --left;
        ++stepped;
        away.Played(left == 0 ? away.PendingSeconds() : frameSeconds);
        if (last) {
            FrameEnd(engine, window);
            break;
        }
        // The debug overlay keeps a frame's requests until it is drawn; an undrawn frame's are
        // dropped, or the next shown frame would draw thousands of them.
        if (Platform::DebugGui* gui = engine.FindService<Platform::DebugGui>()) gui->DiscardFrame();
        if (engine.QuitRequested()) break;
    }
    engine.SetDrawing(drawing);
    engine.SetPlayingTimeAway(false);
    return true;
}

}  // namespace App
