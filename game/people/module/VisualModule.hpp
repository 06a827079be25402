#pragma once

#include "game/resources/world/MiningType.hpp"
#include "game/types/YieldSimpleEvent.hpp"
#include "platform/animation/AnimationEventReceiver.hpp"
#include "platform/core/Event.hpp"
#include "platform/routine/Routine.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"

#include <glm/glm.hpp>

#include <string>
#include <vector>

class PeoplesUpgradeManager;

namespace Platform {
class Animator;
class ParticleSystem;
}  // namespace Platform

namespace Game::People::Module {

class SkinRenderer;
class SoundModule;
class ToolController;

// The worker's body language. It drives the model's state machine by the worker's triggers
// ("idle", "move", "build", "sit", "chop", "fishing", "pickUpFruit", "takeDown", "giveDown") and
// its two floats ("moveSpeed", "actionSpeed"), shows the tool of the current work, greys the
// worker with a looping tap-me effect while it waits for the player, and turns the clips' events
// into the three signals the instructions wait on: the hit of a stroke, the end of a stroke, and
// the body being ready for the next command.
//
// It sits on the model, beside the animator whose clips call it; the worker (its parent) gives it
// the upgrade manager and the sound module in Init. Every animation but idle marks the body not
// ready until the idle clip reports ready; the idle watchdog re-asks for idle every frame once
// that has not happened within 3 s, so a worker never stays stuck in a clip, and the ready event
// ends the watch the moment it comes.
//
// Scene settings: "tools" (ToolControllers), "peopleAnimation" (the Animator), "skinRenderer"
// (a SkinRenderer), "unactiveColor", "tapMePS", "tapCompletePS", "activatePS" (ParticleSystems,
// the last two optional), "woodChopSpeedLevels", "rockChopSpeedLevels" (playback speeds per
// upgrade level).
class VisualModule final : public Platform::ComponentBase<VisualModule>, public Platform::AnimationEventReceiver {
public:
    static constexpr float IdleReadyTimeout = 3.0f;

    std::vector<Platform::Ref<ToolController>> tools;
    Platform::Ref<Platform::Animator> peopleAnimation;
    Platform::Ref<SkinRenderer> skinRenderer;
    glm::vec4 unactiveColor{0.5f, 0.5f, 0.5f, 1.0f};
    Platform::Ref<Platform::ParticleSystem> tapMePS;
    Platform::Ref<Platform::ParticleSystem> tapCompletePS;
    Platform::Ref<Platform::ParticleSystem> activatePS;
    std::vector<float> woodChopSpeedLevels;
    std::vector<float> rockChopSpeedLevels;
    Platform::Event<> OnHaventWork;

    template <typename V>
    void Fields(V& v) {
        v("tools", tools);
        v("peopleAnimation", peopleAnimation);
        v("skinRenderer", skinRenderer);
        v("unactiveColor", unactiveColor);
        v("tapMePS", tapMePS);
        v("tapCompletePS", tapCompletePS);
        v("activatePS", activatePS);
        v("woodChopSpeedLevels", woodChopSpeedLevels, Platform::Required(), Platform::Validate(&SpeedTableError));
        v("rockChopSpeedLevels", rockChopSpeedLevels, Platform::Required(), Platform::Validate(&SpeedTableError));
    }

    bool IsSit() const { return _isSit; }
    bool IsReady() const { return _isReady; }

    void Init(const PeoplesUpgradeManager* upgradeManager, SoundModule* soundModule);

    void IdleAnimation();
    void MoveAnimation();
    void ChangeMoveSpeed(float moveSpeedCoeff);
    void BuildWorkAnimation();
    void SitByFireAnimation();
    void PlayAnimationTakenContiniously(MiningType miningType);
    void TakeFromAnimation(bool fromUp);
    void GiveToAnimation(bool toUp);

    void SetTool(MiningType miningType);
    void SetTapAwaitVisual();
    void SetActivePeople();

    // Wait for the next hit / end of a stroke: one-shot, an event that has already happened lets
    // one wait through at once and is consumed by it.
    Platform::Routine WaitForStartAction() { return _startAction.WaitForEvent(); }
    Platform::Routine WaitForEndAction() { return _endAction.WaitForEvent(); }
    // Ends once the body is ready (at once if it already is).
    Platform::Routine WaitForReady();

    // Called by the clips.
    void AnimEvent_StartAction();
    void AnimEvent_EndAction();
    void AnumEvent_BuildSound();
    void AnimEvent_Ready();
    bool ReceiveAnimationEvent(const std::string& function) override;

    // The playback speed a speed table gives at an upgrade level (the last entry past the table).
    float GetSpeedLevel(const std::vector<float>& levels, int level) const;

    // Running while the idle watchdog waits for the ready event.
    bool IsCheckingReady() const { return static_cast<bool>(_checkIdleCorrutine); }

private:
    // A speed table indexed by upgrade level: at least one entry, every one a real speed.
    static std::string SpeedTableError(const std::vector<float>& levels);
    void PlayAction(const std::string& trigger);
    Platform::Routine CheckReadyEvent(float timeout);
    static Platform::Routine WaitReadyCorr(Platform::Ref<VisualModule> module);
    std::string OwnerName() const;

    bool _isSit = false;
    Morlun::Types::YieldSimpleEvent _startAction;
    Morlun::Types::YieldSimpleEvent _endAction;
    bool _isReady = false;
    Platform::Ref<const PeoplesUpgradeManager> _upgradeManager;
    Platform::RoutineHandle _checkIdleCorrutine;
    Platform::Ref<SoundModule> _soundModule;
};

}  // namespace Game::People::Module
