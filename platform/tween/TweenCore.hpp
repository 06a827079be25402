#pragma once

#include "platform/scene/Ref.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/TweenOptions.hpp"
#include "platform/tween/TweenPlugin.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Detail {

struct TweenCore;

// One entry of a sequence's timeline: a nested tween or a callback at a point.
struct SequenceItem {
    double start = 0;  // where the tween starts playing (its delay included) or the callback's time
    double end = 0;
    TweenCore* tween = nullptr;  // null for a callback
    std::function<void()> callback;
};

// How a move along a tween's time treats callbacks.
enum class GotoMode : uint8_t {
    Update,  // a frame's advance: every callback
    Goto,    // a jump (Goto, Complete): only OnComplete (and, if asked, a sequence's own callbacks)
    Silent,  // a rewind: none
};

// A pooled tween or sequence. Slots are reused; a handle names a slot and the generation it was
// handed out with, so a handle to a released tween never reaches its successor. Created and
// released by the TweenManager; the timing rules live in TweenPlayer.
struct TweenCore {
    enum class State : uint8_t { Free, Active, Nested };

    // Hot: read by every update.
    uint32_t generation = 0;
    State state = State::Free;
    bool isSequence = false;
    bool killed = false;
    bool playing = false;
    bool unscaled = false;
    bool delayComplete = true;
    bool startupDone = false;
    bool playedOnce = false;
    bool isComplete = false;
    bool isBackwards = false;
    bool autoKill = true;
    bool speedBased = false;
    bool relative = false;
    bool inActiveList = false;
    bool inApply = false;    // inside its own advance: re-entrant jumps are refused
    bool freshCycle = true;  // a sequence that has not yet applied its start point
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    int loops = 1;  // -1: endless
    int completedLoops = 0;
    double delay = 0;
    double elapsedDelay = 0;
    double duration = 0;  // of one loop; for a speed-based tween the speed until it starts up
    double speed = 0;
    double position = 0;  // within the current loop
    double elapsed = 0;   // over all loops, without the delay
    std::shared_ptr<LifeToken> targetLife;
    std::unique_ptr<TweenPlugin> plugin;
    TweenCore* parent = nullptr;

    // Cold.
    const void* target = nullptr;
    std::string id;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
    std::vector<SequenceItem> items;
    double lastInsertTime = 0;  // where Join places the next tween

    uint32_t slot = 0;

    bool TargetAlive() const { return !targetLife || targetLife->alive; }
    bool Infinite() const { return loops < 0; }
    double FullDuration() const { return Infinite() ? duration : duration * loops; }
};

}  // namespace Platform::Detail
