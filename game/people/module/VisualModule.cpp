#include "game/people/module/VisualModule.hpp"

#include "game/people/module/SkinRenderer.hpp"
#include "game/people/module/SoundModule.hpp"
#include "game/people/module/ToolController.hpp"
#include "game/people/upgrades/PeoplesUpgradeManager.hpp"
#include "game/types/DebugX.hpp"
#include "game/types/Extansions.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/scene/Engine.hpp"

#include <algorithm>

namespace Game::People::Module {

using Morlun::Types::DebugX;
using Morlun::Types::Extansions;

std::string VisualModule::SpeedTableError(const std::vector<float>& levels) {
    if (levels.empty()) return "at least one speed is required";
    // Written as a negation so that NaN, which fails every comparison, is rejected along with zero
    // and negative speeds.
    for (float speed : levels)
        if (!(speed > 0.0f)) return "every speed must be above 0";
    return {};
}

void VisualModule::Init(const PeoplesUpgradeManager* upgradeManager, SoundModule* soundModule) {
    _upgradeManager = upgradeManager;
    _soundModule = soundModule;
}

std::string VisualModule::OwnerName() const {
    const Platform::Transform* parent = GetTransform().Parent();
    return parent ? parent->Name() : Name();
}

void VisualModule::PlayAction(const std::string& trigger) {
    // Lowered before the trigger goes out, so a ready event raised by the new clip is not
    // overwritten.
    _isReady = false;
    DebugX::ColorMessage(OwnerName() + ": NOT READY", DebugX::Yellow);
    Extansions::SafeAnimatorTrigger(peopleAnimation, trigger);
}

void VisualModule::IdleAnimation() {
    _isSit = false;
    // Idle bypasses PlayAction and leaves _isReady as it is: a body that is already ready stays
    // ready, and the watch started below ends at its first check.
    Extansions::SafeAnimatorTrigger(peopleAnimation, "idle");
    DebugX::ColorMessage(OwnerName() + ": IDLE", DebugX::Yellow);
    if (SoundModule* sound = _soundModule.Get()) sound->IdleAudio();
    // Ends the earlier watch, so that repeated idle calls do not leave several loops firing the
    // trigger.
    if (_checkIdleCorrutine) StopCoroutine(_checkIdleCorrutine);
    _checkIdleCorrutine = StartCoroutine(CheckReadyEvent(IdleReadyTimeout));
}

// Counts only frames on which the body is still not ready: a ready event ends the watch at once.
Platform::Routine VisualModule::CheckReadyEvent(float timeout) {
    float elapsed = 0.0f;
    while (!_isReady) {
        elapsed += Platform::Time::DeltaTime();
        // The elapsed time is not reset after a trigger. With frames of 0.5 s and a timeout of 3,
        // the sixth pass reaches 3.0 and does nothing, the seventh reaches 3.5 and fires, and so
        // does each later pass until ready.
        if (elapsed > timeout) Extansions::SafeAnimatorTrigger(peopleAnimation, "idle");
        co_await Platform::NextFrame{};
    }
}

void VisualModule::MoveAnimation() {
    PlayAction("move");
}

void VisualModule::ChangeMoveSpeed(float moveSpeedCoeff) {
    if (Platform::Animator* animator = peopleAnimation.Get()) animator->SetFloat("moveSpeed", moveSpeedCoeff);
}

void VisualModule::BuildWorkAnimation() {
    // Set before the clip starts, so its first sound event already finds the construction flag
    // raised.
    if (SoundModule* sound = _soundModule.Get()) sound->SetBuildingProccess();
    PlayAction("build");
}

void VisualModule::SitByFireAnimation() {
    PlayAction("sit");
    _isSit = true;
    // Raised last, so handlers already see IsSit true and IsReady false.
    OnHaventWork.Invoke();
}

float VisualModule::GetSpeedLevel(const std::vector<float>& levels, int level) const {
    // Must come before the clamp, whose upper bound would be -1 for an empty table.
    if (levels.empty()) return 1.0f;
    const int last = static_cast<int>(levels.size()) - 1;
    // Levels outside the table use its nearest end: with speeds 1.0, 1.2 and 1.5, level 5 gives
    // 1.5 and level -1 gives 1.0.
    return levels[static_cast<size_t>(std::clamp(level, 0, last))];
}

void VisualModule::PlayAnimationTakenContiniously(MiningType miningType) {
    if (SoundModule* sound = _soundModule.Get()) sound->SetMiningAction(miningType);
    std::string trigger;
    float speed = 1.0f;
    switch (miningType) {
        case MiningType::Chop:
            trigger = "chop";
            speed =
                GetSpeedLevel(woodChopSpeedLevels,
                              _upgradeManager ? _upgradeManager->GetUpgradeLevel(PeopleUpgradeType::SpeedGetWood) : 0);
            break;
        case MiningType::Mining:
            // Shares the chop trigger with wood; only the speed table and the upgrade differ.
            trigger = "chop";
            speed =
                GetSpeedLevel(rockChopSpeedLevels,
                              _upgradeManager ? _upgradeManager->GetUpgradeLevel(PeopleUpgradeType::SpeedGetRock) : 0);
            break;
        case MiningType::Fishing:
            trigger = "fishing";
            break;
        case MiningType::PickUp:
            trigger = "pickUpFruit";
            break;
        default:
            break;
    }
    // Written for every kind of work, because the animator keeps its last value: fishing after
    // chopping at 1.5 has to go back to 1.0.
    if (Platform::Animator* animator = peopleAnimation.Get()) animator->SetFloat("actionSpeed", speed);
    PlayAction(trigger);
}

void VisualModule::TakeFromAnimation(bool fromUp) {
    (void)fromUp;
    PlayAction("takeDown");
}

void VisualModule::GiveToAnimation(bool toUp) {
    (void)toUp;
    PlayAction("giveDown");
}

void VisualModule::SetTool(MiningType miningType) {
    // Tools of the same type appear together, and None hides every tool not itself marked None.
    for (const auto& tool : tools)
        if (ToolController* controller = tool.Get()) controller->SetActiveTool(controller->MiningType() == miningType);
}

void VisualModule::SetTapAwaitVisual() {
    if (SkinRenderer* skin = skinRenderer.Get()) skin->SetColor(unactiveColor);
    Extansions::SafePlay(tapMePS);
}

void VisualModule::SetActivePeople() {
    if (Platform::ParticleSystem* tapMe = tapMePS.Get()) tapMe->Stop();
    Extansions::SafePlay(tapCompletePS);
    // White multiplies each part by one, which brings back its own colour after unactiveColor.
    if (SkinRenderer* skin = skinRenderer.Get()) skin->SetColor(glm::vec4(1.0f));
    Extansions::SafePlay(activatePS);
    if (SoundModule* sound = _soundModule.Get()) sound->ActivateSound();
}

Platform::Routine VisualModule::WaitForReady() {
    return WaitReadyCorr(Platform::Ref<VisualModule>(this));
}

// A static routine holding the module by a weak reference: a worker destroyed while it waits
// ends the wait instead of reading a dead module. The condition reads the frame's copy through a
// plain pointer, and the awaiter is named before it is awaited (see YieldSimpleEvent: g++ 12
// destroys an awaiter made inside the co_await expression twice).
Platform::Routine VisualModule::WaitReadyCorr(Platform::Ref<VisualModule> module) {
    if (!module || module->_isReady) co_return;
    const Platform::Ref<VisualModule>* self = &module;
    Platform::WaitUntil ready([self] { return !*self || (*self)->_isReady; });
    co_await ready;
}

void VisualModule::AnimEvent_StartAction() {
    // Played before the signal, so whoever the signal wakes cannot change the chosen sound first.
    if (SoundModule* sound = _soundModule.Get()) sound->PlayActionSound();
    _startAction.Invoke();
}

void VisualModule::AnimEvent_EndAction() {
    _endAction.Invoke();
}

void VisualModule::AnumEvent_BuildSound() {
    if (SoundModule* sound = _soundModule.Get()) sound->PlayActionSound();
}

// The ready event ends the idle watchdog here and now. Left to notice the flag on its next
// frame, the watchdog would miss a ready that an instruction answers in the same frame with its
// next action (a walk ends, the body reports ready, the work loop starts and clears the flag):
// it would then count on through the work and, 3 s after the idle request, force the body back
// to idle, cutting off the work loop whose strikes the instruction waits for.
void VisualModule::AnimEvent_Ready() {
    if (_isReady) return;
    DebugX::ColorMessage(OwnerName() + ": READY", DebugX::Yellow);
    _isReady = true;
    if (_checkIdleCorrutine) StopCoroutine(_checkIdleCorrutine);
}

bool VisualModule::ReceiveAnimationEvent(const std::string& function) {
    // The match is exact, so these strings have to stay equal to the names the clips send,
    // AnumEvent_BuildSound included. False tells the caller that the name is not handled here.
    if (function == "AnimEvent_StartAction")
        AnimEvent_StartAction();
    else if (function == "AnimEvent_EndAction")
        AnimEvent_EndAction();
    else if (function == "AnumEvent_BuildSound")
        AnumEvent_BuildSound();
    else if (function == "AnimEvent_Ready")
        AnimEvent_Ready();
    else
        return false;
    return true;
}

}  // namespace Game::People::Module
