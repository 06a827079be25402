#pragma once

#include <chrono>

namespace Platform {

// Holds the windowed game to a frame rate (30 by default; the app passes Screen::targetFrameRate
// when it changes): Wait sleeps until the next frame is due and returns the real time since the
// previous frame. Late frames are not made up for by running the next ones faster. In the browser the page's
// animation frames pace the game, so Wait only measures.
class FramePacer {
public:
    explicit FramePacer(int framesPerSecond = 30);

    void SetFrameRate(int framesPerSecond);
    int FrameRate() const { return _framesPerSecond; }
    double Wait();

private:
    using Clock = std::chrono::steady_clock;
    int _framesPerSecond;
    Clock::time_point _last;
    Clock::time_point _next;
};

}  // namespace Platform
