#pragma once

#include "platform/scene/Engine.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/TweenCore.hpp"
#include "platform/tween/TweenHandle.hpp"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// The engine's tweens: a pool of tweens and sequences, advanced once per frame in the Tweens
// phase (after Update and the routines, before LateUpdate), in the order they were made.
// Created on first use as a per-engine service; game code reaches it through the Tween facade.
//
// Timing: a tween starts advancing at the next tween update after it is made, and that first
// advance is by the whole frame delta. So a tween made in Update or in a routine first moves in
// the same frame's Tweens phase; one made in a tween callback (or in LateUpdate) first moves in
// the next frame. A tween of duration 0 lands at that first update.
//
// Capacity: room for `tweeners` tweens (nested ones included) and `sequences` sequences is set
// aside by SetCapacity; more than that still works, the capacity growing by half with one warning
// each time. The default capacity is the game's (1000 tweens, 600 sequences), set aside as tweens
// are made.
class TweenManager final : public EngineService {
public:
    explicit TweenManager(Engine& engine);
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager() override;

    // The current engine's manager (made on first use).
    static TweenManager& Current();
    // The live manager with this serial, or null (its engine is gone).
    static TweenManager* FromSerial(uint32_t serial);

    // A tween of the plugin's value, playing, with the default ease.
    TweenHandle CreateTween(std::unique_ptr<TweenPlugin> plugin, float duration, const Object* target = nullptr);
    SequenceHandle CreateSequence();

    // One frame's advance: scaled and real seconds. The Tweens phase calls it with the engine's
    // delta times; tests and benchmarks may call it directly.
    void Update(double deltaTime, double unscaledDeltaTime);

    // Kill top-level tweens (not ones nested in sequences) by target, by id, or all but those
    // whose id is listed. Return how many were killed.
    int KillByTarget(const void* target, bool complete);
    int KillById(std::string_view id, bool complete);
    int KillAll(bool complete, const std::vector<std::string>& exceptIds);
    bool IsTweening(const void* target) const;
    bool IsTweeningId(std::string_view id) const;

    void SetCapacity(int tweeners, int sequences);
    int TweenerCapacity() const { return _tweenerCapacity; }
    int SequenceCapacity() const { return _sequenceCapacity; }
    // Live (not killed) tweens, nested ones included, and sequences.
    int TweenerCount() const { return _liveTweeners; }
    int SequenceCount() const { return _liveSequences; }

    // ---- behind the handles
    Detail::TweenCore* Resolve(const TweenRef& ref);
    void Kill(Detail::TweenCore& tween, bool complete);
    void Complete(Detail::TweenCore& tween, bool withCallbacks);
    void Goto(Detail::TweenCore& tween, double to, bool andPlay);
    void Restart(Detail::TweenCore& tween, bool includeDelay);
    void Rewind(Detail::TweenCore& tween, bool includeDelay);
    void AddTween(Detail::TweenCore& sequence, Detail::TweenCore& tween, Detail::TweenOps::Place place, double at);

private:
    Detail::TweenCore& Allocate(bool sequence);
    void Release(Detail::TweenCore& tween);
    void EndQuietly(Detail::TweenCore& tween);
    void CountKilled(const Detail::TweenCore& tween);
    void Compact();
    TweenRef RefOf(const Detail::TweenCore& tween) const { return TweenRef{_serial, tween.slot, tween.generation}; }

    Engine& _engine;
    uint32_t _serial;
    Engine::PhaseHandlerId _phase;
    std::deque<Detail::TweenCore> _cores;  // a deque: cores never move while callbacks hold them
    std::vector<Detail::TweenCore*> _free;
    std::vector<Detail::TweenCore*> _active;  // top-level tweens in creation order (and ones leaving)
    int _tweenerCapacity = 1000;
    int _sequenceCapacity = 600;
    int _liveTweeners = 0;
    int _liveSequences = 0;
    bool _needsCompact = false;
};

}  // namespace Platform
