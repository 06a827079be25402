#include "platform/tween/TweenPlayer.hpp"

#include <algorithm>
#include <cmath>

namespace Platform::Detail {

TweenCore& TweenPlayer::Root(TweenCore& tween) {
    TweenCore* t = &tween;
    while (t->parent) t = t->parent;
    return *t;
}

bool TweenPlayer::TargetsAlive(const TweenCore& tween) {
    if (!tween.TargetAlive()) return false;
    if (tween.isSequence)
        for (const SequenceItem& item : tween.items)
            if (item.tween && !TargetsAlive(*item.tween)) return false;
    return true;
}

bool TweenPlayer::Fire(TweenCore& tween, std::function<void()>& callback) {
    Call(callback);
    return !Root(tween).killed;
}

void TweenPlayer::Call(std::function<void()>& callback) {
    if (!callback) return;
    // Held aside while it runs: the callback may replace itself (OnComplete inside OnComplete).
    // Cores do not move and are not released during a frame, so the slot outlives the call. The
    // callback is swapped out, not moved: a moved-from std::function is not guaranteed to be empty
    // (libc++ copies a small callable), and putting back such a copy would lose what the call
    // changed; after the swap the slot is certainly empty, so a replacement shows.
    std::function<void()> run;
    run.swap(callback);
    run();
    if (!callback) callback = std::move(run);
}

bool TweenPlayer::Startup(TweenCore& tween) {
    if (tween.startupDone) return true;
    if (!tween.TargetAlive()) return false;
    tween.startupDone = true;
    if (tween.isSequence) {
        // Items at the same time keep the order in which they were added.
        std::stable_sort(tween.items.begin(), tween.items.end(),
                         [](const SequenceItem& a, const SequenceItem& b) { return a.start < b.start; });
        return true;
    }
    tween.plugin->Startup(tween.relative);
    if (tween.speedBased) tween.duration = tween.speed > 0 ? tween.plugin->Distance() / tween.speed : 0;
    return true;
}

bool TweenPlayer::Advance(TweenCore& tween, double dt) {
    if (!tween.delayComplete) {
        tween.elapsedDelay += dt;
        if (tween.elapsedDelay < tween.delay - kEpsilon) return true;
        // What is left of this frame after the delay moves the tween on.
        dt = std::max(0.0, tween.elapsedDelay - tween.delay);
        tween.elapsedDelay = tween.delay;
        tween.delayComplete = true;
    }
    if (!tween.startupDone && !Startup(tween)) return false;
    if (!tween.playedOnce) {
        tween.playedOnce = true;
        if (!Fire(tween, tween.onStart) || !tween.playing) return true;
    }
    const double to = tween.isBackwards ? tween.elapsed - dt : tween.elapsed + dt;
    if (!Goto(tween, to, GotoMode::Update)) return false;
    if (tween.isBackwards && tween.elapsed <= 0) tween.playing = false;
    return true;
}

bool TweenPlayer::Goto(TweenCore& tween, double to, GotoMode mode, bool sequenceCallbacks) {
    if (!tween.startupDone && !Startup(tween)) return false;
    if (to < 0) to = 0;
    const int prevLoops = tween.completedLoops;
    const int prevCycle = CycleOf(tween);
    const double prevPos = tween.position;
    const bool wasComplete = tween.isComplete;

    tween.elapsed = to;
    // Most moves stay within the loop they are in: no division needed.
    const double inLoop = to - tween.completedLoops * tween.duration;
    if (!wasComplete && inLoop >= 0 && inLoop < tween.duration - kEpsilon &&
        (tween.Infinite() || tween.completedLoops < tween.loops)) {
        tween.position = inLoop;
    } else if (!tween.Infinite() && to >= tween.duration * tween.loops - kEpsilon) {
        tween.completedLoops = tween.loops;
        tween.position = tween.duration;
        tween.elapsed = tween.duration * tween.loops;
        tween.isComplete = true;
    } else if (tween.duration <= 0) {
        // Endless and of no length: one loop per move.
        tween.completedLoops = to <= 0 ? 0 : prevLoops + 1;
        tween.position = 0;
        tween.isComplete = false;
    } else {
        int loop = static_cast<int>(std::floor((to + kEpsilon) / tween.duration));
        tween.completedLoops = loop;
        tween.position = std::max(0.0, to - loop * tween.duration);
        tween.isComplete = false;
    }
    if (tween.isComplete && tween.state == TweenCore::State::Active) tween.playing = false;

    tween.inApply = true;
    bool alive = true;
    if (tween.isSequence)
        alive = ApplySequence(tween, prevCycle, prevPos, mode, mode == GotoMode::Update || sequenceCallbacks);
    else
        ApplyTweener(tween);
    tween.inApply = false;
    if (!alive) return false;
    if (Root(tween).killed) return true;

    if (mode == GotoMode::Update) {
        if (!Fire(tween, tween.onUpdate)) return true;
        for (int step = prevLoops; step < tween.completedLoops; ++step)
            if (!Fire(tween, tween.onStepComplete)) return true;
    }
    if (tween.isComplete && !wasComplete && mode != GotoMode::Silent) Fire(tween, tween.onComplete);
    return true;
}

bool TweenPlayer::Rewind(TweenCore& tween, bool includeDelay) {
    if (tween.delay > 0) {
        tween.delayComplete = !includeDelay;
        tween.elapsedDelay = includeDelay ? 0 : tween.delay;
    }
    if (tween.elapsed > 0 || tween.completedLoops > 0 || tween.isComplete || !tween.startupDone) {
        if (!Startup(tween)) return false;
        tween.inApply = true;
        bool alive = true;
        if (tween.isSequence) {
            // Every child reached so far goes back to its start, the last first.
            const bool backwards = tween.loopType == LoopType::Yoyo && (CycleOf(tween) & 1);
            alive = Visit(tween, SequenceTime(tween, tween.position, backwards), 0, true, GotoMode::Silent, false);
        }
        tween.completedLoops = 0;
        tween.position = 0;
        tween.elapsed = 0;
        tween.isComplete = false;
        if (!tween.isSequence) ApplyTweener(tween);
        tween.inApply = false;
        if (!alive) return false;
    }
    tween.freshCycle = true;
    tween.playedOnce = false;
    return true;
}

void TweenPlayer::ApplyTweener(TweenCore& tween) {
    const int loop = CycleOf(tween);
    double linear = tween.duration > 0 ? tween.position / tween.duration : 1.0;
    if (tween.loopType == LoopType::Yoyo && (loop & 1)) linear = 1.0 - linear;
    TweenApply at;
    at.linear = static_cast<float>(linear);
    at.eased = EaseEvaluate(tween.ease, at.linear);
    at.ease = tween.ease;
    at.loops = tween.loopType == LoopType::Incremental ? loop : 0;
    tween.plugin->Apply(at);
}

double TweenPlayer::SequenceTime(const TweenCore& sequence, double position, bool backwards) {
    const double d = sequence.duration;
    if (d <= 0) return 0;
    if (sequence.ease == Ease::Linear) return backwards ? d - position : position;
    double linear = position / d;
    if (backwards) linear = 1.0 - linear;
    return static_cast<double>(EaseEvaluate(sequence.ease, static_cast<float>(linear))) * d;
}

// A move from the previous point to the new one, cycle by cycle. A restart loop first rewinds its
// children (silently, the last first) so that each loop starts from the first child's start; a
// yoyo loop that plays backwards walks the children in reverse. A callback at the point where a
// loop turns fires once.
bool TweenPlayer::ApplySequence(TweenCore& sequence, int prevCycle, double prevPos, GotoMode mode, bool callbacks) {
    const int newCycle = CycleOf(sequence);
    const double newPos = sequence.position;
    const double d = sequence.duration;
    const bool restart = sequence.loopType != LoopType::Yoyo;
    const bool include = sequence.freshCycle;
    sequence.freshCycle = false;
    TweenCore& root = Root(sequence);

    if (newCycle > prevCycle || (newCycle == prevCycle && newPos >= prevPos)) {
        for (int cycle = prevCycle; cycle <= newCycle; ++cycle) {
            const bool first = cycle == prevCycle;
            const double a = first ? prevPos : 0;
            const double b = cycle == newCycle ? newPos : d;
            if (!first && restart && !Visit(sequence, d, 0, true, GotoMode::Silent, false)) return false;
            const bool backwards = !restart && (cycle & 1);
            if (!Visit(sequence, SequenceTime(sequence, a, backwards), SequenceTime(sequence, b, backwards),
                       first ? include : restart, mode, callbacks))
                return false;
            if (root.killed) return true;
        }
    } else {
        for (int cycle = prevCycle; cycle >= newCycle; --cycle) {
            const bool first = cycle == prevCycle;
            const double a = first ? prevPos : d;
            const double b = cycle == newCycle ? newPos : 0;
            if (!first && restart && !Visit(sequence, 0, d, true, GotoMode::Silent, false)) return false;
            const bool backwards = !restart && (cycle & 1);
            if (!Visit(sequence, SequenceTime(sequence, a, backwards), SequenceTime(sequence, b, backwards),
                       first && include, mode, callbacks))
                return false;
            if (root.killed) return true;
        }
    }
    return true;
}

// Brings the children whose span the move from `from` to `to` (sequence time) touches to their
// point at `to`, in time order going forwards and in reverse going backwards, and fires the
// callbacks crossed. Items exactly at `from` count only when `include` (the start of a run).
bool TweenPlayer::Visit(TweenCore& sequence, double from, double to, bool include, GotoMode mode, bool callbacks) {
    const double e = kEpsilon;
    TweenCore& root = Root(sequence);
    auto& items = sequence.items;
    if (to >= from) {
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].start > to + e) break;
            if (!items[i].tween) {
                const double at = items[i].start;
                if (callbacks && (at > from + e || (include && at >= from - e))) {
                    Call(items[i].callback);
                    if (root.killed) return true;
                }
                continue;
            }
            if (items[i].end > from + e || (include && items[i].end >= from - e)) {
                const double local = std::clamp(to - items[i].start, 0.0, items[i].end - items[i].start);
                if (!GotoNested(*items[i].tween, local, mode)) return false;
                if (root.killed) return true;
            }
        }
    } else {
        for (size_t i = items.size(); i-- > 0;) {
            if (items[i].end < to - e) continue;
            const double start = items[i].start;
            if (!(start < from - e || (include && start <= from + e))) continue;
            if (!items[i].tween) {
                if (callbacks) {
                    Call(items[i].callback);
                    if (root.killed) return true;
                }
                continue;
            }
            const double local = std::clamp(to - start, 0.0, items[i].end - start);
            if (!GotoNested(*items[i].tween, local, mode)) return false;
            if (root.killed) return true;
        }
    }
    return true;
}

bool TweenPlayer::GotoNested(TweenCore& child, double local, GotoMode mode) {
    if (!child.TargetAlive()) return false;
    if (!Startup(child)) return false;
    if (mode == GotoMode::Update && !child.playedOnce) {
        child.playedOnce = true;
        if (!Fire(child, child.onStart)) return true;
    }
    return Goto(child, local, mode);
}

}  // namespace Platform::Detail
