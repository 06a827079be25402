/*
 * Counts frames against unscaled time and queues the latest average as a label every update.
 */
#include "platform/ui/FpsCounter.hpp"

#include "platform/scene/Engine.hpp"
#include "platform/ui/DebugGui.hpp"

#include <cstdio>

namespace Platform {

void FpsCounter::Update() {
    Engine& engine = GetGameObject().GetEngine();
    _elapsed += static_cast<float>(engine.UnscaledDeltaTime());
    ++_frames;
    if (_elapsed >= 0.5f) {
        // Dividing by the time really elapsed allows for overshoot: 31 frames in 0.52 seconds give
        // about 60.
        _fps = _frames / _elapsed;
        _elapsed = 0;
        _frames = 0;
    }
    char text[32];
    std::snprintf(text, sizeof text, "FPS %.0f", _fps);
    engine.Service<DebugGui>().Label(rect, text, fontSize, color);
}

}  // namespace Platform
