/*
 * Holds a loop to a frame rate, 30 when the given one is not positive, and returns the seconds
 * since the previous wait.
 */
#include "platform/render/FramePacer.hpp"

#include <thread>

namespace Platform {

FramePacer::FramePacer(int framesPerSecond) : _framesPerSecond(framesPerSecond > 0 ? framesPerSecond : 30) {
    _last = Clock::now();
    _next = _last;
}

void FramePacer::SetFrameRate(int framesPerSecond) {
    _framesPerSecond = framesPerSecond > 0 ? framesPerSecond : 30;
}

double FramePacer::Wait() {
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / _framesPerSecond));
    // Counting from the last deadline, not from now, cancels late wake-ups: after one 5 ms late,
    // the next sleep is 5 ms shorter.
    _next += period;
    Clock::time_point now = Clock::now();
#ifndef __EMSCRIPTEN__
    if (_next > now) {
        std::this_thread::sleep_until(_next);
        now = Clock::now();
    }
#endif
    // After a stall the schedule restarts from now instead of racing to catch up.
    if (now - _next > period) _next = now;
    const double elapsed = std::chrono::duration<double>(now - _last).count();
    _last = now;
    return elapsed;
}

}  // namespace Platform
