/*
 * Redraws the debug overlay on each update while showGUI is set, and measures the frame rate it
 * displays. Awake first sets the switch that ScreenLog reads, so lines posted before it depend on
 * the switch's earlier state. Update counts frames and calls DrawOverlay, where each widget is
 * drawn and its tap or new value comes back from the same call. Between frames only the counters,
 * the slider value and the wipe's deadline are kept.
 */
#include "game/ui/ScreenMessageController.hpp"

#include "game/persistence/DataLoader.hpp"
#include "game/ui/SaveErrorPanel.hpp"
#include "game/ui/ScreenLog.hpp"
#include "platform/render/Screen.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/ui/DebugGui.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace Morlun::Screen {

using Platform::DebugGui;
using Platform::UiRect;

namespace {

const glm::vec4 kBlack(0.0f, 0.0f, 0.0f, 1.0f);

std::string Bold(const std::string& text) {
    return "<b>" + text + "</b>";
}

}  // namespace

void ScreenMessageController::Awake() {
    SetScreenLogEnabled(showDebug);
    Platform::Screen& screen = Platform::Screen::Get();
    screen.keepAwake = true;
    screen.targetFrameRate = 30;
    // The window is made portrait by the application; screenOrientation says what the scene wants.
}

void ScreenMessageController::Update() {
    if (!showGUI) return;
    ++accumulator;
    // Unscaled time keeps the rate true when the slider slows or speeds up the game.
    timer += Platform::Time::UnscaledDeltaTime();
    if (timer >= 1.0f) {
        counter = accumulator;
        accumulator = 0;
        timer = 0.0f;
    }
    DrawOverlay();
}

void ScreenMessageController::DrawOverlay() {
    DebugGui& gui = DebugGui::Get();
    const Platform::Screen& screen = Platform::Screen::Get();
    // Laid out in logical pixels; a dense screen draws them larger.
    const float k = screen.pixelRatio > 0.0f ? screen.pixelRatio : 1.0f;
    // With k = 2, the box (10, 60, 240, 34) becomes (20, 120, 480, 68) in pixels.
    auto at = [k](float x, float y, float w, float h) { return UiRect{x * k, y * k, w * k, h * k}; };
    auto size = [k](int s) { return static_cast<int>(std::lround(s * k)); };

    gui.Label(at(10, 60, 240, 34), Bold("FPS: " + std::to_string(counter)), size(40), kBlack);

    // The damaged-save panel says what went wrong itself; log lines drawn over it would cover
    // its title.
    if (showDebug && !Game::UI::SaveErrorPanel::IsShown()) {
        // A line runs across the screen rather than wrapping into the next one.
        const float lineWidth = std::max(300.0f, static_cast<float>(screen.width) / k - 20.0f);
        float y = 110.0f;
        for (const ScreenMessageBlock& line : ScreenLogMessages()) {
            // An empty line takes no row: y moves only after a drawn one, giving 110, 160, 210.
            if (line.Message.empty()) continue;
            gui.Label(at(10, y, lineWidth, 34), line.Bold ? Bold(line.Message) : line.Message, size(32), line.Color);
            y += 50.0f;
        }
    }

    const double now = Platform::Time::UnscaledSeconds();
    // Expiry comes before the button, so a late tap only arms again. Armed at 10.0 s, the deadline
    // is 14.0; a tap at 14.5 moves it to 18.5. Zero means not armed.
    if (_confirmUntil > 0.0 && now > _confirmUntil) _confirmUntil = 0.0;
    const bool armed = _confirmUntil > 0.0;
    const glm::vec4 face = armed ? glm::vec4(0.75f, 0.12f, 0.1f, 0.95f) : glm::vec4(0.22f, 0.24f, 0.28f, 0.9f);
    if (gui.Button(at(10, 10, armed ? 300.0f : 160.0f, 40), armed ? kConfirmCaption : kClearCaption, size(16), face)) {
        if (armed) {
            _confirmUntil = 0.0;
            Morlun::GameData::Loader::DataLoader::ClearAll();
        } else {
            _confirmUntil = now + kConfirmSeconds;
        }
    }

    if (showTimeSlider) {
        const float width = static_cast<float>(screen.width) / k;
        const float value = gui.VerticalSlider(at(width - 60, 80, 400, 800), _timescaleSliderValue, 4.0f, 0.0f);
        // Smaller moves are dropped, and the time scale is set only on a real change: from 1.0,
        // 1.05 is ignored and 1.2 is taken.
        if (std::fabs(value - _timescaleSliderValue) > 0.1f) {
            _timescaleSliderValue = value;
            Platform::Time::SetTimeScale(value);
        }
        char caption[32];
        std::snprintf(caption, sizeof caption, "x%g", static_cast<double>(_timescaleSliderValue));
        gui.Label(at(width - 100, 10, 200, 40), caption, size(32), kBlack);
    }
}

}  // namespace Morlun::Screen
