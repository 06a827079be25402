#pragma once

#include "platform/scene/Ref.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/TweenOptions.hpp"
#include "platform/tween/TweenPlugin.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace Platform {

// Names a pooled tween: the manager that owns it, its slot and the slot's generation when it was
// handed out. A released slot changes generation, so an old handle never reaches a new tween.
struct TweenRef {
    uint32_t manager = 0;
    uint32_t slot = 0;
    uint32_t generation = 0;
    bool operator==(const TweenRef& other) const {
        return manager == other.manager && slot == other.slot && generation == other.generation;
    }
};

namespace Detail {

// The operations behind the handles, on whatever tween a TweenRef still names. Every one is a
// no-op (or reads as empty) for a killed or released tween, or one of a destroyed engine.
struct TweenOps {
    static bool IsActive(const TweenRef& ref);
    static bool IsPlaying(const TweenRef& ref);
    static bool IsComplete(const TweenRef& ref);
    static float Duration(const TweenRef& ref, bool includeLoops);
    static float Elapsed(const TweenRef& ref, bool includeLoops);
    static int CompletedLoops(const TweenRef& ref);

    static void SetEase(const TweenRef& ref, Ease ease);
    static void SetLoops(const TweenRef& ref, int loops, LoopType type);
    static void SetId(const TweenRef& ref, std::string id);
    static void SetTarget(const TweenRef& ref, const void* key, const Object* object);
    static void SetDelay(const TweenRef& ref, float seconds);
    static void SetAutoKill(const TweenRef& ref, bool autoKill);
    static void SetSpeedBased(const TweenRef& ref, bool speedBased);
    static void SetRelative(const TweenRef& ref, bool relative);
    static void SetUpdate(const TweenRef& ref, bool unscaled);
    enum class Callback { Start, Update, StepComplete, Complete, Kill };
    static void SetCallback(const TweenRef& ref, Callback which, std::function<void()> callback);
    static void From(const TweenRef& ref, bool relative);

    static void Kill(const TweenRef& ref, bool complete);
    static void Complete(const TweenRef& ref, bool withCallbacks);
    static void Pause(const TweenRef& ref);
    static void Play(const TweenRef& ref);
    static void PlayForward(const TweenRef& ref);
    static void PlayBackwards(const TweenRef& ref);
    static void TogglePause(const TweenRef& ref);
    static void Restart(const TweenRef& ref, bool includeDelay);
    static void Rewind(const TweenRef& ref, bool includeDelay);
    static void Goto(const TweenRef& ref, float seconds, bool andPlay);

    // Value changes: the plugin to change (null, with a warning, if there is none), then the
    // tween's time goes back to its start (without pausing it).
    static TweenPlugin* PluginForChange(const TweenRef& ref, const char* operation);
    static void AfterChange(const TweenRef& ref);
    static void WrongValueType(const char* operation, const std::type_info& type);

    enum class Place { Append, Join, Prepend, Insert };
    static void AddTween(const TweenRef& sequence, const TweenRef& tween, Place place, float at);
    static void AddInterval(const TweenRef& sequence, float seconds, bool prepend);
    static void AddCallback(const TweenRef& sequence, std::function<void()> callback, float at, bool append);
};

}  // namespace Detail

// The controls and fluent settings shared by tweens and sequences. Handles are small values:
// copy them freely. A handle to a tween that was killed (or completed and auto-killed) reads as
// inactive and ignores every call.
//
// Settings (ease, loops, delay, id, target, callbacks, speed-based, relative, update clock) are
// meant to be given when the tween is made, before it first updates. The target is what
// Tween::Kill(target) finds; a scene object or component given as target is also watched: once it
// is destroyed, the tween ends quietly (no OnComplete, no OnKill).
template <typename Self>
class TweenHandleBase {
public:
    TweenHandleBase() = default;
    explicit TweenHandleBase(TweenRef ref) : _ref(ref) {}

    const TweenRef& Ref() const { return _ref; }
    bool IsActive() const { return Detail::TweenOps::IsActive(_ref); }
    bool IsPlaying() const { return Detail::TweenOps::IsPlaying(_ref); }
    bool IsComplete() const { return Detail::TweenOps::IsComplete(_ref); }
    // Seconds of one loop (or of all loops); a speed-based tween knows it once it has started.
    float Duration(bool includeLoops = true) const { return Detail::TweenOps::Duration(_ref, includeLoops); }
    // Seconds played (of the current loop, or of all loops), the delay not counted.
    float Elapsed(bool includeLoops = true) const { return Detail::TweenOps::Elapsed(_ref, includeLoops); }
    int CompletedLoops() const { return Detail::TweenOps::CompletedLoops(_ref); }

    Self& SetEase(Ease ease) { return Do(&Detail::TweenOps::SetEase, ease); }
    // loops: -1 for endless.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        Detail::TweenOps::SetLoops(_ref, loops, type);
        return Me();
    }
    Self& SetId(std::string id) { return Do(&Detail::TweenOps::SetId, std::move(id)); }
    template <typename T>
    Self& SetTarget(const T* target) {
        if constexpr (std::is_base_of_v<Object, T>) {
            const Object* object = target;
            Detail::TweenOps::SetTarget(_ref, object, object);
        } else {
            Detail::TweenOps::SetTarget(_ref, static_cast<const void*>(target), nullptr);
        }
        return Me();
    }
    template <typename T, typename = std::enable_if_t<!std::is_pointer_v<T>>>
    Self& SetTarget(const T& target) {
        return SetTarget(&target);
    }
    Self& SetDelay(float seconds) { return Do(&Detail::TweenOps::SetDelay, seconds); }
    // Off: the tween stays alive after completing, to be restarted, rewound or changed.
    Self& SetAutoKill(bool autoKill = true) { return Do(&Detail::TweenOps::SetAutoKill, autoKill); }
    // On: the duration given when the tween was made is a speed (units or degrees per second).
    Self& SetSpeedBased(bool speedBased = true) { return Do(&Detail::TweenOps::SetSpeedBased, speedBased); }
    // On: the end value is an offset from the start value.
    Self& SetRelative(bool relative = true) { return Do(&Detail::TweenOps::SetRelative, relative); }
    // On: runs on real time (Time::UnscaledDeltaTime), unaffected by the time scale.
    Self& SetUpdate(bool unscaled) { return Do(&Detail::TweenOps::SetUpdate, unscaled); }

    // Once, when it first plays after its delay (again after each Restart).
    Self& OnStart(std::function<void()> f) { return On(Detail::TweenOps::Callback::Start, std::move(f)); }
    // After each frame's advance has been applied.
    Self& OnUpdate(std::function<void()> f) { return On(Detail::TweenOps::Callback::Update, std::move(f)); }
    // At the end of each loop.
    Self& OnStepComplete(std::function<void()> f) { return On(Detail::TweenOps::Callback::StepComplete, std::move(f)); }
    Self& OnComplete(std::function<void()> f) { return On(Detail::TweenOps::Callback::Complete, std::move(f)); }
    // When killed in any way (also by auto-kill after completing); not when its target died.
    Self& OnKill(std::function<void()> f) { return On(Detail::TweenOps::Callback::Kill, std::move(f)); }

    // Completing first runs it to its end (OnComplete fires); an endless tween cannot complete.
    void Kill(bool complete = false) { Detail::TweenOps::Kill(_ref, complete); }
    // To the end at once; withCallbacks also fires a sequence's callbacks on the way.
    Self& Complete(bool withCallbacks = false) { return Do(&Detail::TweenOps::Complete, withCallbacks); }
    Self& Pause() { return Do(&Detail::TweenOps::Pause); }
    Self& Play() { return Do(&Detail::TweenOps::Play); }
    Self& PlayForward() { return Do(&Detail::TweenOps::PlayForward); }
    Self& PlayBackwards() { return Do(&Detail::TweenOps::PlayBackwards); }
    Self& TogglePause() { return Do(&Detail::TweenOps::TogglePause); }
    // Back to the start value (the start values read when it first started) and playing.
    Self& Restart(bool includeDelay = true) { return Do(&Detail::TweenOps::Restart, includeDelay); }
    // Back to the start value, paused.
    Self& Rewind(bool includeDelay = true) { return Do(&Detail::TweenOps::Rewind, includeDelay); }
    // To a point of its time (delay excluded, loops included); paused unless andPlay.
    Self& Goto(float seconds, bool andPlay = false) {
        Detail::TweenOps::Goto(_ref, seconds, andPlay);
        return Me();
    }

    bool operator==(const TweenHandleBase& other) const { return _ref == other._ref; }
    bool operator!=(const TweenHandleBase& other) const { return !(_ref == other._ref); }

protected:
    Self& Me() { return static_cast<Self&>(*this); }
    template <typename... Args, typename... Given>
    Self& Do(void (*op)(const TweenRef&, Args...), Given&&... given) {
        op(_ref, std::forward<Given>(given)...);
        return Me();
    }
    Self& On(Detail::TweenOps::Callback which, std::function<void()> f) {
        Detail::TweenOps::SetCallback(_ref, which, std::move(f));
        return Me();
    }

    TweenRef _ref;
};

// A single tween (of a value, a transform, a jump, a punch, a look-at, a delayed call).
class TweenHandle : public TweenHandleBase<TweenHandle> {
public:
    using TweenHandleBase::TweenHandleBase;

    // Plays from the end value to the current one; the start is applied at once.
    TweenHandle& From(bool relative = false) {
        Detail::TweenOps::From(_ref, relative);
        return *this;
    }
    // Plays from the given value (applied at once) to the end value.
    template <typename T>
    TweenHandle& From(const T& value) {
        if (auto* plugin = Typed<T>("From")) plugin->FromValue(value);
        return *this;
    }

    // Value changes of a reusable tween. T must be the tween's value type (float for a float or
    // fill tween, glm::vec3 for moves, scales and Euler rotations, glm::vec4 for colours, ...).
    // Each rewinds the tween's time (without pausing it); Restart() then plays the new values.
    template <typename T>
    TweenHandle& ChangeEndValue(const T& value, bool snapStartValue = false) {
        if (auto* plugin = Typed<T>("ChangeEndValue")) {
            plugin->ChangeEnd(value, snapStartValue);
            Detail::TweenOps::AfterChange(_ref);
        }
        return *this;
    }
    template <typename T>
    TweenHandle& ChangeStartValue(const T& value) {
        if (auto* plugin = Typed<T>("ChangeStartValue")) {
            plugin->ChangeStart(value);
            Detail::TweenOps::AfterChange(_ref);
        }
        return *this;
    }
    template <typename T>
    TweenHandle& ChangeValues(const T& start, const T& end) {
        if (auto* plugin = Typed<T>("ChangeValues")) {
            plugin->ChangeEnd(end, false);
            plugin->ChangeStart(start);
            Detail::TweenOps::AfterChange(_ref);
        }
        return *this;
    }

private:
    template <typename T>
    TypedTweenPlugin<T>* Typed(const char* operation) {
        TweenPlugin* plugin = Detail::TweenOps::PluginForChange(_ref, operation);
        if (!plugin) return nullptr;
        auto* typed = dynamic_cast<TypedTweenPlugin<T>*>(plugin);
        if (!typed) Detail::TweenOps::WrongValueType(operation, typeid(T));
        return typed;
    }
};

// A timeline of tweens, intervals and callbacks, played as one tween. Build it before it first
// updates (in the frame it was made); tweens added must not have started either, and are then
// controlled only through the sequence. A nested tween's delay shifts it on the timeline, its
// endless loops count as one, and it cannot be speed-based.
class SequenceHandle : public TweenHandleBase<SequenceHandle> {
public:
    using TweenHandleBase::TweenHandleBase;

    operator TweenHandle() const { return TweenHandle(_ref); }

    // At the current end of the sequence.
    template <typename H>
    SequenceHandle& Append(const H& tween) {
        return Add(tween, Detail::TweenOps::Place::Append, 0);
    }
    // At the same time as the tween (or interval, or callback) added last.
    template <typename H>
    SequenceHandle& Join(const H& tween) {
        return Add(tween, Detail::TweenOps::Place::Join, 0);
    }
    // At the start, moving everything else later by its length.
    template <typename H>
    SequenceHandle& Prepend(const H& tween) {
        return Add(tween, Detail::TweenOps::Place::Prepend, 0);
    }
    // At an exact time; the sequence grows if it ends later.
    template <typename H>
    SequenceHandle& Insert(float at, const H& tween) {
        return Add(tween, Detail::TweenOps::Place::Insert, at);
    }
    SequenceHandle& AppendInterval(float seconds) {
        Detail::TweenOps::AddInterval(_ref, seconds, false);
        return *this;
    }
    SequenceHandle& PrependInterval(float seconds) {
        Detail::TweenOps::AddInterval(_ref, seconds, true);
        return *this;
    }
    SequenceHandle& AppendCallback(std::function<void()> callback) {
        Detail::TweenOps::AddCallback(_ref, std::move(callback), 0, true);
        return *this;
    }
    // A callback at time 0 (nothing moves).
    SequenceHandle& PrependCallback(std::function<void()> callback) {
        Detail::TweenOps::AddCallback(_ref, std::move(callback), 0, false);
        return *this;
    }
    SequenceHandle& InsertCallback(float at, std::function<void()> callback) {
        Detail::TweenOps::AddCallback(_ref, std::move(callback), at, false);
        return *this;
    }

private:
    template <typename H>
    SequenceHandle& Add(const H& tween, Detail::TweenOps::Place place, float at) {
        Detail::TweenOps::AddTween(_ref, tween.Ref(), place, at);
        return *this;
    }
};

}  // namespace Platform
