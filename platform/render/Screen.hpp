#pragma once

#include "platform/scene/Engine.hpp"

namespace Platform {

// Size of the drawing surface and the application's screen settings. The window keeps it up to
// date; headless runs keep the default portrait size.
struct Screen : EngineService {
    int width = 540;  // framebuffer pixels
    int height = 960;
    float pixelRatio = 1.0f;  // framebuffer pixels per window unit (high-DPI screens)
    int targetFrameRate = 30;
    bool keepAwake = false;  // the screen is not dimmed while playing

    static Screen& Get() { return Engine::Current().Service<Screen>(); }
};

}  // namespace Platform
