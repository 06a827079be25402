/*
 * Runs a pool of tween cores from creation to reuse. Allocate takes a core and lists it in
 * _active, Update advances the list through TweenPlayer, and Kill or EndQuietly only mark a core
 * as killed. Compact, the last step of Update, drops marked cores from the list and wipes them, so
 * callbacks can kill or create tweens while a loop is indexing _active. AddTween hands a top-level
 * core to a sequence, which then drives it and takes it along when released. Handles refer to
 * cores by manager serial, slot and generation, which FromSerial and Resolve check.
 */
#include "platform/tween/TweenManager.hpp"

#include "platform/core/Log.hpp"
#include "platform/tween/TweenPlayer.hpp"

#include <algorithm>
#include <string>

namespace Platform {
namespace {

using Detail::TweenCore;
using Detail::TweenPlayer;

// Managers join in their constructor and leave in their destructor, so a lookup through this list
// cannot return a destroyed one.
std::vector<TweenManager*>& LiveManagers() {
    static std::vector<TweenManager*> managers;
    return managers;
}

// Counting starts at 1, so serial 0 matches no manager unless the counter wraps.
uint32_t NextSerial() {
    static uint32_t serial = 0;
    return ++serial;
}

}  // namespace

// The phase handler captures this, so the destructor must remove it before the manager goes away.
TweenManager::TweenManager(Engine& engine) : _engine(engine), _serial(NextSerial()) {
    LiveManagers().push_back(this);
    _phase = _engine.AddPhaseHandler(FramePhase::Tweens,
                                     [this] { Update(_engine.DeltaTime(), _engine.UnscaledDeltaTime()); });
}

TweenManager::~TweenManager() {
    // The scene is gone by now: tweens end without callbacks.
    _engine.RemovePhaseHandler(_phase);
    auto& live = LiveManagers();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

// Looks for a manager already registered for the current engine before asking the engine for its
// service.
TweenManager& TweenManager::Current() {
    Engine& engine = Engine::Current();
    for (TweenManager* manager : LiveManagers())
        if (&manager->_engine == &engine) return *manager;
    return engine.Service<TweenManager>();
}

TweenManager* TweenManager::FromSerial(uint32_t serial) {
    for (TweenManager* manager : LiveManagers())
        if (manager->_serial == serial) return manager;
    return nullptr;
}

// ---------------------------------------------------------------- pool

void TweenManager::SetCapacity(int tweeners, int sequences) {
    _tweenerCapacity = std::max(tweeners, 1);
    _sequenceCapacity = std::max(sequences, 1);
    // The pool only grows: with 100 cores present, SetCapacity(200, 50) adds 150, while a smaller
    // total frees none.
    const size_t total = static_cast<size_t>(_tweenerCapacity + _sequenceCapacity);
    _active.reserve(total);
    _free.reserve(total);
    while (_cores.size() < total) {
        _cores.emplace_back();
        // The slot must equal the core's index in _cores, because Resolve indexes by it.
        _cores.back().slot = static_cast<uint32_t>(_cores.size() - 1);
        _free.push_back(&_cores.back());
    }
}

TweenCore& TweenManager::Allocate(bool sequence) {
    // References, so that raising the capacity below changes the member for the right kind.
    int& live = sequence ? _liveSequences : _liveTweeners;
    int& capacity = sequence ? _sequenceCapacity : _tweenerCapacity;
    // The new core is counted before the test: with a capacity of 1000, the 1001st live tween
    // raises it to 1500. A capacity of 1 grows to 2, since the step is at least 1.
    if (++live > capacity) {
        const int grown = capacity + std::max(capacity / 2, 1);
        Log::Warning(std::string("Tween capacity reached: ") + (sequence ? "sequence" : "tween") +
                     " capacity raised from " + std::to_string(capacity) + " to " + std::to_string(grown) +
                     " (set it at start-up with Tween::SetTweensCapacity)");
        capacity = grown;
    }
    TweenCore* core;
    // Tweens and sequences share one free list, so a core may change kind when it is reused.
    if (!_free.empty()) {
        core = _free.back();
        _free.pop_back();
    } else {
        _cores.emplace_back();
        core = &_cores.back();
        core->slot = static_cast<uint32_t>(_cores.size() - 1);
    }
    core->state = TweenCore::State::Active;
    core->isSequence = sequence;
    core->playing = true;
    core->ease = sequence ? Ease::Linear : kDefaultTweenEase;
    core->inActiveList = true;
    _active.push_back(core);
    return *core;
}

// Wipes a core and, first, the cores nested in it, since the reset also discards the item list
// that leads to them.
void TweenManager::Release(TweenCore& tween) {
    for (auto& item : tween.items)
        if (item.tween) Release(*item.tween);
    // A new generation makes old references stale: one holding generation 4 no longer resolves
    // once the core holds 5.
    const uint32_t generation = tween.generation + 1;
    const uint32_t slot = tween.slot;
    const bool listed = tween.inActiveList;
    tween = TweenCore();
    tween.generation = generation;
    tween.slot = slot;
    tween.inActiveList = listed;
    // A core still in the active list goes back to the pool when the list lets it go.
    if (!listed) _free.push_back(&tween);
}

// A kill marks only the top-level core, so nested ones are counted here. Killing a sequence of
// three tweens lowers the sequence count by 1 and the tween count by 3.
void TweenManager::CountKilled(const TweenCore& tween) {
    if (tween.isSequence) {
        --_liveSequences;
        for (const auto& item : tween.items)
            if (item.tween) CountKilled(*item.tween);
    } else {
        --_liveTweeners;
    }
}

// Filters the list in place and keeps creation order. A nested core just leaves the list, because
// its sequence still uses it.
void TweenManager::Compact() {
    if (!_needsCompact) return;
    _needsCompact = false;
    size_t kept = 0;
    for (TweenCore* core : _active) {
        if (core->state == TweenCore::State::Active && !core->killed) {
            _active[kept++] = core;
            continue;
        }
        // Must be cleared before Release, which would otherwise take the core as still listed and
        // not return it to the free list.
        core->inActiveList = false;
        // If a killed sequence precedes its child in the list, Release wipes the child while it is
        // still listed. The loop then meets that child as Free and puts it in the pool, so it is
        // added just once.
        if (core->state == TweenCore::State::Active)
            Release(*core);
        else if (core->state == TweenCore::State::Free)
            _free.push_back(core);
    }
    _active.resize(kept);
}

Detail::TweenCore* TweenManager::Resolve(const TweenRef& ref) {
    if (ref.slot >= _cores.size()) return nullptr;
    TweenCore& core = _cores[ref.slot];
    if (core.generation != ref.generation || core.state == TweenCore::State::Free) return nullptr;
    // A nested tween carries no killed mark of its own when its sequence is killed, so the root
    // decides.
    if (TweenPlayer::Root(core).killed) return nullptr;
    return &core;
}

// ---------------------------------------------------------------- creation

TweenHandle TweenManager::CreateTween(std::unique_ptr<TweenPlugin> plugin, float duration, const Object* target) {
    TweenCore& core = Allocate(false);
    core.plugin = std::move(plugin);
    core.duration = std::max(0.0f, duration);
    if (target) {
        core.target = target;
        core.targetLife = target->Life();
    }
    return TweenHandle(RefOf(core));
}

SequenceHandle TweenManager::CreateSequence() {
    return SequenceHandle(RefOf(Allocate(true)));
}

void TweenManager::AddTween(TweenCore& sequence, TweenCore& tween, Detail::TweenOps::Place place, double at) {
    using Place = Detail::TweenOps::Place;
    // Start-up sorts the items once, so later additions would miss the sort. A refused tween stays
    // an independent top-level tween.
    if (!sequence.isSequence || sequence.state != TweenCore::State::Active || sequence.startupDone) {
        Log::Warning("Tween: a tween can be added only to a sequence that has not started");
        return;
    }
    if (&tween == &sequence || tween.state != TweenCore::State::Active || tween.startupDone || tween.elapsedDelay > 0) {
        Log::Warning("Tween: only a tween that has not started and is in no sequence can be added to a sequence");
        return;
    }
    // From here on Update and the kill loops skip this core, as they accept only Active ones.
    tween.state = TweenCore::State::Nested;
    tween.parent = &sequence;
    _needsCompact = true;
    // An endless child would have no usable length, so it plays once.
    if (tween.loops < 0) tween.loops = 1;
    // The item's span is fixed now, before start-up could derive a duration from the distance. The
    // speed value is therefore taken as seconds: a speed of 2 gives a duration of 2.
    tween.speedBased = false;
    if (tween.speed > 0) tween.duration = tween.speed;
    tween.autoKill = false;
    // The sequence does not run a child's delay, so the delay becomes part of the start time
    // instead.
    const double delay = tween.delay;
    tween.delay = tween.elapsedDelay = 0;
    tween.delayComplete = true;
    const double length = tween.duration * tween.loops;

    double start = 0;
    // Take a sequence of length 2 whose last insert was at 1.5, and a tween of length 1 with delay
    // 0.25. Append starts it at 2.25, Join at 1.75 and Insert at 1 gives 1.25. Prepend moves the
    // existing items by 1.25 and starts it at 0.25.
    switch (place) {
        case Place::Append:
            start = sequence.duration + delay;
            break;
        case Place::Join:
            start = sequence.lastInsertTime + delay;
            break;
        case Place::Insert:
            start = std::max(0.0, at) + delay;
            break;
        case Place::Prepend: {
            const double shift = delay + length;
            for (auto& item : sequence.items) {
                item.start += shift;
                item.end += shift;
            }
            sequence.duration += shift;
            start = delay;
            break;
        }
    }
    sequence.lastInsertTime = place == Place::Prepend ? 0 : start;
    Detail::SequenceItem item;
    item.start = start;
    item.end = start + length;
    item.tween = &tween;
    sequence.items.push_back(std::move(item));
    // A joined or inserted tween may end before the sequence does, which must not shorten it.
    sequence.duration = std::max(sequence.duration, start + length);
}

// ---------------------------------------------------------------- frame update

void TweenManager::Update(double deltaTime, double unscaledDeltaTime) {
    // Tweens made during this loop (in callbacks) wait for the next update.
    const size_t count = _active.size();
    // Indexed, because a callback may create a tween and make the vector reallocate.
    for (size_t i = 0; i < count; ++i) {
        TweenCore& core = *_active[i];
        if (core.state != TweenCore::State::Active || core.killed || !core.playing) continue;
        const double dt = core.unscaled ? unscaledDeltaTime : deltaTime;
        // With no time passing, a running tween is skipped, but a new one still gets through to
        // start up. A tween of no duration and no delay can thus finish while scaled time stands
        // still.
        if (dt <= 0 && core.startupDone && core.delayComplete) continue;
        // One dead target anywhere inside a sequence ends the whole sequence.
        const bool alive = core.isSequence ? TweenPlayer::TargetsAlive(core) : core.TargetAlive();
        if (!alive || !TweenPlayer::Advance(core, dt)) {
            EndQuietly(core);
            continue;
        }
        if (!core.killed && core.isComplete && core.autoKill) Kill(core, false);
    }
    Compact();
}

// ---------------------------------------------------------------- control

void TweenManager::EndQuietly(TweenCore& tween) {
    // Keeps the live counts from being lowered twice. Unlike Kill, this path does not run onKill.
    if (tween.killed) return;
    tween.killed = true;
    tween.playing = false;
    CountKilled(tween);
    _needsCompact = true;
}

void TweenManager::Kill(TweenCore& tween, bool complete) {
    if (tween.killed || tween.state != TweenCore::State::Active) return;
    // During the tween's own update the request to complete is dropped and the tween is just
    // killed.
    if (complete && !tween.inApply) {
        Complete(tween, false);
        // With autoKill set, Complete has already killed the tween and run onKill.
        if (tween.killed) return;
    }
    tween.killed = true;
    tween.playing = false;
    CountKilled(tween);
    _needsCompact = true;
    if (tween.onKill) {
        // The tween is marked killed before the callback runs, so a Kill from inside it returns at
        // once. The local variable keeps the callable alive during the call.
        std::function<void()> onKill = std::move(tween.onKill);
        onKill();
    }
}

void TweenManager::Complete(TweenCore& tween, bool withCallbacks) {
    // An endless tween has no end to jump to, so the call does nothing.
    if (tween.killed || tween.state != TweenCore::State::Active || tween.isComplete || tween.Infinite()) return;
    if (tween.inApply) {
        Log::Warning("Tween: a tween cannot be completed from inside its own update");
        return;
    }
    tween.delayComplete = true;
    tween.elapsedDelay = tween.delay;
    // withCallbacks governs the callbacks placed in a sequence; the tween's own onComplete runs
    // either way.
    if (!TweenPlayer::Goto(tween, tween.FullDuration(), Detail::GotoMode::Goto, withCallbacks)) {
        EndQuietly(tween);
        return;
    }
    if (!tween.killed && tween.isComplete && tween.autoKill) Kill(tween, false);
}

void TweenManager::Goto(TweenCore& tween, double to, bool andPlay) {
    if (tween.inApply) {
        Log::Warning("Tween: a tween cannot jump from inside its own update");
        return;
    }
    tween.delayComplete = true;
    tween.elapsedDelay = tween.delay;
    if (!TweenPlayer::Goto(tween, to, Detail::GotoMode::Goto)) {
        EndQuietly(tween);
        return;
    }
    if (tween.killed) return;
    // Landing on the end leaves the tween stopped even with andPlay: a jump to 5 in a single loop
    // of 2 seconds ends at 2, complete.
    tween.playing = andPlay && !tween.isComplete;
    if (tween.isComplete && tween.autoKill) Kill(tween, false);
}

void TweenManager::Rewind(TweenCore& tween, bool includeDelay) {
    if (tween.inApply) {
        Log::Warning("Tween: a tween cannot rewind from inside its own update");
        return;
    }
    tween.playing = false;
    if (!TweenPlayer::Rewind(tween, includeDelay)) EndQuietly(tween);
}

void TweenManager::Restart(TweenCore& tween, bool includeDelay) {
    if (tween.inApply) {
        Log::Warning("Tween: a tween cannot restart from inside its own update");
        return;
    }
    // Rewinding also clears playedOnce, so onStart fires again at the next advance.
    if (!TweenPlayer::Rewind(tween, includeDelay)) {
        EndQuietly(tween);
        return;
    }
    tween.isBackwards = false;
    tween.playing = true;
}

// ---------------------------------------------------------------- kill by target and id

int TweenManager::KillByTarget(const void* target, bool complete) {
    int killed = 0;
    // The size is read anew each time, so matching tweens created by callbacks during the loop are
    // killed too, unlike in KillAll.
    for (size_t i = 0; i < _active.size(); ++i) {
        TweenCore& core = *_active[i];
        if (core.state != TweenCore::State::Active || core.killed || core.target != target) continue;
        Kill(core, complete);
        ++killed;
    }
    return killed;
}

int TweenManager::KillById(std::string_view id, bool complete) {
    int killed = 0;
    for (size_t i = 0; i < _active.size(); ++i) {
        TweenCore& core = *_active[i];
        if (core.state != TweenCore::State::Active || core.killed || core.id != id) continue;
        Kill(core, complete);
        ++killed;
    }
    return killed;
}

int TweenManager::KillAll(bool complete, const std::vector<std::string>& exceptIds) {
    int killed = 0;
    // Only the tweens alive when the kill began: ones made by OnComplete / OnKill survive it.
    const size_t count = _active.size();
    for (size_t i = 0; i < count; ++i) {
        TweenCore& core = *_active[i];
        if (core.state != TweenCore::State::Active || core.killed) continue;
        // A tween without an id is killed whatever the list holds.
        if (!core.id.empty() && std::find(exceptIds.begin(), exceptIds.end(), core.id) != exceptIds.end()) continue;
        Kill(core, complete);
        ++killed;
    }
    return killed;
}

// Delayed and paused tweens count as well, since playing is not tested. Killed and nested cores
// can stay listed until Compact, hence the state checks.
bool TweenManager::IsTweening(const void* target) const {
    for (const TweenCore* core : _active)
        if (core->state == TweenCore::State::Active && !core->killed && core->target == target) return true;
    return false;
}

bool TweenManager::IsTweeningId(std::string_view id) const {
    for (const TweenCore* core : _active)
        if (core->state == TweenCore::State::Active && !core->killed && core->id == id) return true;
    return false;
}

}  // namespace Platform
