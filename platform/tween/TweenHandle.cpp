/*
 * Carries out handle calls by looking up the pooled tween a TweenRef names, then editing its
 * fields or passing the job to the manager that owns it. The lookup is repeated on each call and
 * no pointer is kept, so a stale handle simply finds nothing and the call does nothing. Steering
 * calls such as Kill, Pause and Goto also refuse a tween nested in a sequence, because the
 * sequence drives its time. Delay, speed and relative settings take effect only until the tween
 * has started up. Value changes come in pairs: PluginForChange lends the plugin, the handle alters
 * it, and AfterChange then resets the tween's time.
 */
#include "platform/tween/TweenHandle.hpp"

#include "platform/core/Log.hpp"
#include "platform/tween/TweenManager.hpp"
#include "platform/tween/TweenPlayer.hpp"

#include <string>

namespace Platform::Detail {
namespace {

// Result of a lookup. Only `core` decides whether it counts as found, so a caller can refuse a
// tween by clearing `core` while `manager` stays set.
struct Found {
    TweenManager* manager = nullptr;
    TweenCore* core = nullptr;
    explicit operator bool() const { return core != nullptr; }
};

Found Find(const TweenRef& ref) {
    Found found;
    // Serial 0 is what a default-constructed handle carries, so it ends here without a manager
    // lookup.
    if (ref.manager == 0) return found;
    found.manager = TweenManager::FromSerial(ref.manager);
    if (found.manager) found.core = found.manager->Resolve(ref);
    return found;
}

// A tween that its own handle may steer: alive and not inside a sequence.
Found FindTopLevel(const TweenRef& ref, const char* operation) {
    Found found = Find(ref);
    if (found && found.core->state != TweenCore::State::Active) {
        Log::Warning(std::string("Tween: ") + operation + " is not possible on a tween inside a sequence");
        found.core = nullptr;
    }
    return found;
}

}  // namespace

bool TweenOps::IsActive(const TweenRef& ref) {
    return static_cast<bool>(Find(ref));
}

bool TweenOps::IsPlaying(const TweenRef& ref) {
    Found f = Find(ref);
    if (!f) return false;
    // A nested tween answers with the playing flag of its root, since pausing is done on the
    // sequence and not on the tweens inside it.
    return TweenPlayer::Root(*f.core).playing;
}

bool TweenOps::IsComplete(const TweenRef& ref) {
    Found f = Find(ref);
    return f && f.core->isComplete;
}

float TweenOps::Duration(const TweenRef& ref, bool includeLoops) {
    Found f = Find(ref);
    if (!f) return 0;
    if (!includeLoops) return static_cast<float>(f.core->duration);
    // An endless tween has no total, so it reports -1. Otherwise a 0.5 s loop played 4 times gives
    // 2, or 0.5 without loops.
    return f.core->Infinite() ? -1.0f : static_cast<float>(f.core->FullDuration());
}

float TweenOps::Elapsed(const TweenRef& ref, bool includeLoops) {
    Found f = Find(ref);
    if (!f) return 0;
    return static_cast<float>(includeLoops ? f.core->elapsed : f.core->position);
}

int TweenOps::CompletedLoops(const TweenRef& ref) {
    Found f = Find(ref);
    return f ? f.core->completedLoops : 0;
}

// ---------------------------------------------------------------- settings

void TweenOps::SetEase(const TweenRef& ref, Ease ease) {
    if (Found f = Find(ref)) f.core->ease = ease;
}

void TweenOps::SetLoops(const TweenRef& ref, int loops, LoopType type) {
    Found f = FindTopLevel(ref, "SetLoops");
    if (!f) return;
    // Any negative count becomes -1, the endless marker, and 0 becomes 1, so a finite tween has at
    // least one loop: -5 gives -1, 0 gives 1, 3 stays 3.
    f.core->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    f.core->loopType = type;
}

void TweenOps::SetId(const TweenRef& ref, std::string id) {
    if (Found f = Find(ref)) f.core->id = std::move(id);
}

void TweenOps::SetTarget(const TweenRef& ref, const void* key, const Object* object) {
    Found f = Find(ref);
    if (!f) return;
    f.core->target = key;
    // The shared token outlives the object, so TargetAlive can still read its flag after the
    // object is destroyed. `target` itself is just a key to compare and may dangle.
    if (object) f.core->targetLife = object->Life();
}

void TweenOps::SetDelay(const TweenRef& ref, float seconds) {
    Found f = FindTopLevel(ref, "SetDelay");
    if (!f || f.core->startupDone) return;
    f.core->delay = seconds > 0 ? seconds : 0;
    f.core->elapsedDelay = 0;
    // With no delay the waiting phase is marked as already over; a negative delay is stored as 0
    // and ends up the same.
    f.core->delayComplete = f.core->delay <= 0;
}

void TweenOps::SetAutoKill(const TweenRef& ref, bool autoKill) {
    if (Found f = Find(ref)) f.core->autoKill = autoKill;
}

void TweenOps::SetSpeedBased(const TweenRef& ref, bool speedBased) {
    Found f = FindTopLevel(ref, "SetSpeedBased");
    // The equality test matters: switching off a tween that was never speed-based would otherwise
    // overwrite its duration with the unused speed of 0.
    if (!f || f.core->startupDone || f.core->isSequence || f.core->speedBased == speedBased) return;
    f.core->speedBased = speedBased;
    if (speedBased) {
        // The number given as duration is now read as a speed. It also stays in `duration` until
        // start-up, when the distance is known.
        f.core->speed = f.core->duration;
    } else {
        f.core->duration = f.core->speed;
        f.core->speed = 0;
    }
}

void TweenOps::SetRelative(const TweenRef& ref, bool relative) {
    Found f = Find(ref);
    if (f && !f.core->startupDone) f.core->relative = relative;
}

void TweenOps::SetUpdate(const TweenRef& ref, bool unscaled) {
    if (Found f = Find(ref)) f.core->unscaled = unscaled;
}

void TweenOps::SetCallback(const TweenRef& ref, Callback which, std::function<void()> callback) {
    Found f = Find(ref);
    if (!f) return;
    switch (which) {
        case Callback::Start:
            f.core->onStart = std::move(callback);
            break;
        case Callback::Update:
            f.core->onUpdate = std::move(callback);
            break;
        case Callback::StepComplete:
            f.core->onStepComplete = std::move(callback);
            break;
        case Callback::Complete:
            f.core->onComplete = std::move(callback);
            break;
        case Callback::Kill:
            f.core->onKill = std::move(callback);
            break;
    }
}

void TweenOps::From(const TweenRef& ref, bool relative) {
    Found f = Find(ref);
    if (!f) return;
    // The order of the tests matters: SetFrom does the actual work, so it must run only once the
    // tween is known to be an unstarted non-sequence. A false result from it leads to the same
    // warning.
    if (f.core->isSequence || f.core->startupDone || !f.core->plugin->SetFrom(relative))
        Log::Warning("Tween: From is possible only on a value tween that has not started");
}

// ---------------------------------------------------------------- control

void TweenOps::Kill(const TweenRef& ref, bool complete) {
    if (Found f = FindTopLevel(ref, "Kill")) f.manager->Kill(*f.core, complete);
}

void TweenOps::Complete(const TweenRef& ref, bool withCallbacks) {
    if (Found f = FindTopLevel(ref, "Complete")) f.manager->Complete(*f.core, withCallbacks);
}

void TweenOps::Pause(const TweenRef& ref) {
    if (Found f = FindTopLevel(ref, "Pause")) f.core->playing = false;
}

void TweenOps::Play(const TweenRef& ref) {
    Found f = FindTopLevel(ref, "Play");
    if (!f) return;
    TweenCore& c = *f.core;
    // Nothing left to play in the direction it goes.
    if (c.isBackwards ? (c.elapsed <= 0 && c.delayComplete) : c.isComplete) return;
    c.playing = true;
}

void TweenOps::PlayForward(const TweenRef& ref) {
    Found f = FindTopLevel(ref, "PlayForward");
    if (!f) return;
    f.core->isBackwards = false;
    // A completed tween only has its direction changed, as nothing is left to play forward.
    if (!f.core->isComplete) f.core->playing = true;
}

void TweenOps::PlayBackwards(const TweenRef& ref) {
    Found f = FindTopLevel(ref, "PlayBackwards");
    if (!f) return;
    f.core->isBackwards = true;
    // At elapsed 0 there is nothing to play back, so only the direction changes.
    if (f.core->elapsed > 0) f.core->playing = true;
}

void TweenOps::TogglePause(const TweenRef& ref) {
    Found f = FindTopLevel(ref, "TogglePause");
    if (!f) return;
    if (f.core->playing)
        f.core->playing = false;
    else
        Play(ref);
}

void TweenOps::Restart(const TweenRef& ref, bool includeDelay) {
    if (Found f = FindTopLevel(ref, "Restart")) f.manager->Restart(*f.core, includeDelay);
}

void TweenOps::Rewind(const TweenRef& ref, bool includeDelay) {
    if (Found f = FindTopLevel(ref, "Rewind")) f.manager->Rewind(*f.core, includeDelay);
}

void TweenOps::Goto(const TweenRef& ref, float seconds, bool andPlay) {
    if (Found f = FindTopLevel(ref, "Goto")) f.manager->Goto(*f.core, seconds, andPlay);
}

// ---------------------------------------------------------------- value changes

TweenPlugin* TweenOps::PluginForChange(const TweenRef& ref, const char* operation) {
    Found f = FindTopLevel(ref, operation);
    if (!f) return nullptr;
    // Refused during the tween's own advance, where a callback could otherwise change values and
    // reset the time while they are in use. The returned pointer still belongs to the tween.
    if (f.core->isSequence || f.core->inApply) {
        Log::Warning(std::string("Tween: ") + operation + " is possible only on a tween outside its own update");
        return nullptr;
    }
    return f.core->plugin.get();
}

void TweenOps::AfterChange(const TweenRef& ref) {
    Found f = Find(ref);
    if (!f) return;
    TweenCore& c = *f.core;
    // The new values may lie a different distance apart, so the length is worked out again: 10
    // units at speed 5 give 2 s, and a speed of 0 gives 0. Before start-up `duration` still holds
    // the speed and is left alone.
    if (c.startupDone && c.speedBased) c.duration = c.speed > 0 ? c.plugin->Distance() / c.speed : 0;
    c.elapsed = 0;
    c.position = 0;
    c.completedLoops = 0;
    // Cleared so that Play can run a finished tween again; `playing` is not touched.
    c.isComplete = false;
}

void TweenOps::WrongValueType(const char* operation, const std::type_info& type) {
    Log::Warning(std::string("Tween: ") + operation + " was given a value of another type than the tween's (" +
                 type.name() + ")");
}

// ---------------------------------------------------------------- sequences

namespace {

// Returns null for anything that can no longer be built: a dead handle silently, a plain, nested
// or started tween with a warning.
TweenCore* BuildableSequence(const Found& f) {
    if (!f || !f.core->isSequence || f.core->state != TweenCore::State::Active || f.core->startupDone) {
        if (f) Log::Warning("Tween: only a sequence that has not started can be built");
        return nullptr;
    }
    return f.core;
}

}  // namespace

void TweenOps::AddTween(const TweenRef& sequence, const TweenRef& tween, Place place, float at) {
    Found s = Find(sequence);
    Found t = Find(tween);
    // Both must share a manager, because a sequence item holds a bare pointer into that manager's
    // pool.
    if (!s || !t || s.manager != t.manager) return;
    s.manager->AddTween(*s.core, *t.core, place, at);
}

// An interval adds no item, only time. Prepending 0.5 s moves an item at 0 to 0.3 to 0.5 to 0.8.
// Zero or negative lengths are ignored.
void TweenOps::AddInterval(const TweenRef& sequence, float seconds, bool prepend) {
    TweenCore* s = BuildableSequence(Find(sequence));
    if (!s || seconds <= 0) return;
    if (prepend) {
        for (auto& item : s->items) {
            item.start += seconds;
            item.end += seconds;
        }
    } else {
        // Taken before the duration grows, so a following Join starts together with the interval:
        // appending 0.5 s to a 1 s sequence puts it at 1, not 1.5.
        s->lastInsertTime = s->duration;
    }
    s->duration += seconds;
}

void TweenOps::AddCallback(const TweenRef& sequence, std::function<void()> callback, float at, bool append) {
    TweenCore* s = BuildableSequence(Find(sequence));
    if (!s || !callback) return;
    SequenceItem item;
    // A callback has no length, so start equals end. Negative times are moved to 0.
    item.start = item.end = append ? s->duration : (at > 0 ? at : 0);
    item.callback = std::move(callback);
    s->lastInsertTime = item.start;
    // A callback past the end stretches the sequence so that it is reached: one at 2 s makes a 1.5
    // s sequence last 2 s.
    s->duration = std::max(s->duration, item.start);
    s->items.push_back(std::move(item));
}

}  // namespace Platform::Detail
