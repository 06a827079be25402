#pragma once

#include "platform/tween/TweenCore.hpp"

namespace Platform::Detail {

// The timing rules of tweens and sequences: delays, loops, easing of a sequence's time, which
// children and callbacks a move along a sequence reaches, and in which order callbacks fire.
// Works on cores only; killing and pooling belong to the TweenManager.
//
// A move that returns false found a destroyed target: the caller ends the tween quietly.
class TweenPlayer {
public:
    // Within this much of a point of time (seconds) a tween counts as having reached it, so that
    // frame times that add up to a duration only up to rounding land on it.
    static constexpr double kEpsilon = 1e-6;

    // One frame's advance of a playing top-level tween by dt seconds of its clock.
    static bool Advance(TweenCore& tween, double dt);
    // Moves to a point of the tween's time (delay excluded, loops included).
    static bool Goto(TweenCore& tween, double to, GotoMode mode, bool sequenceCallbacks = false);
    // Back to the start value, without callbacks; the delay runs again if includeDelay.
    static bool Rewind(TweenCore& tween, bool includeDelay);
    // Reads the start values (once). False if the target is gone.
    static bool Startup(TweenCore& tween);
    // The tween's target and those of every tween nested in it are alive.
    static bool TargetsAlive(const TweenCore& tween);
    static TweenCore& Root(TweenCore& tween);

private:
    static void ApplyTweener(TweenCore& tween);
    static bool ApplySequence(TweenCore& sequence, int prevCycle, double prevPos, GotoMode mode, bool callbacks);
    static bool Visit(TweenCore& sequence, double from, double to, bool include, GotoMode mode, bool callbacks);
    static bool GotoNested(TweenCore& child, double local, GotoMode mode);
    static double SequenceTime(const TweenCore& sequence, double position, bool backwards);
    static int CycleOf(const TweenCore& tween) { return tween.isComplete ? tween.loops - 1 : tween.completedLoops; }
    // Runs a callback; false if that killed the tween (or the sequence it is part of).
    static bool Fire(TweenCore& tween, std::function<void()>& callback);
    static void Call(std::function<void()>& callback);
};

}  // namespace Platform::Detail
