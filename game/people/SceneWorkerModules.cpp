/*
 * Forwards the worker's walking, sound, animation and tap requests to scene modules, looking the
 * module up again through its reference on each call. Without a module, commands are dropped, the
 * sitting query answers false, event getters hand out an event owned by the port, and waits finish
 * at once, so the callers need no checks of their own. Beyond the reference and those spare events
 * the ports keep no state.
 */
#include "game/people/SceneWorkerModules.hpp"

#include "game/people/module/PathfindingMoveModule.hpp"
#include "game/people/module/SoundModule.hpp"
#include "game/people/module/TouchModule.hpp"
#include "game/people/module/VisualModule.hpp"

using Game::People::Module::PathfindingMoveModule;
using Game::People::Module::VisualModule;

void SceneMoveModule::Init() {
    if (PathfindingMoveModule* module = _module.Get()) module->Init();
}

void SceneMoveModule::SetTarget(const Morlun::Types::MoveTargetPoint& target, float targetAvoidance) {
    if (PathfindingMoveModule* module = _module.Get()) module->SetTarget(target, targetAvoidance);
}

Platform::Routine SceneMoveModule::WaitForCompletePath() {
    // The copy sits in the coroutine frame and the lambda captures another, so the condition
    // polled during the walk does not read a member of this port.
    Platform::Ref<PathfindingMoveModule> module = _module;
    // Checked each frame through the reference: a module gone mid-walk ends the wait. A named
    // awaiter: g++ 12 destroys a lambda made inside the co_await expression twice.
    Platform::WaitUntil complete([module] { return !module || module->PathIsComplete(); });
    co_await complete;
}

Platform::Event<>& SceneMoveModule::OnStartMove() {
    PathfindingMoveModule* module = _module.Get();
    // The getter returns a reference, so a missing module still needs a real event to refer to.
    // The choice is made at the time of the call: a handler added to the fallback stays on the
    // fallback.
    return module ? module->OnStartMove : _noEvent;
}

Platform::Event<>& SceneMoveModule::OnEndMove() {
    PathfindingMoveModule* module = _module.Get();
    return module ? module->OnEndMove : _noEvent;
}

Platform::Event<float>& SceneMoveModule::OnChangeSpeed() {
    PathfindingMoveModule* module = _module.Get();
    return module ? module->OnChangeSpeed : _noSpeed;
}

Platform::Event<const std::string&>& SceneMoveModule::OnSendMessage() {
    PathfindingMoveModule* module = _module.Get();
    return module ? module->OnSendMessage : _noMessage;
}

void SceneSoundModule::Init() {
    if (auto* module = _module.Get()) module->Init();
}

SceneVisualModule::SceneVisualModule(Platform::Ref<VisualModule> module) : _module(std::move(module)) {}

void SceneVisualModule::Init(PeoplesUpgradeManager* upgradeManager, WorkerSoundPort* soundModule) {
    // The port interface does not expose the concrete sound module that the visual module takes,
    // so it is recovered by a cast. A null port or another kind of port gives null here, and the
    // visual module is then initialised without sound.
    auto* sound = dynamic_cast<SceneSoundModule*>(soundModule);
    if (VisualModule* module = _module.Get()) module->Init(upgradeManager, sound ? sound->Module() : nullptr);
}

Platform::Event<>& SceneVisualModule::OnHaventWork() {
    VisualModule* module = _module.Get();
    return module ? module->OnHaventWork : _noEvent;
}

bool SceneVisualModule::IsSit() const {
    // A worker whose module is gone counts as not sitting.
    VisualModule* module = _module.Get();
    return module && module->IsSit();
}

void SceneVisualModule::IdleAnimation() {
    Call([&](VisualModule& module) { module.IdleAnimation(); });
}
void SceneVisualModule::MoveAnimation() {
    Call([&](VisualModule& module) { module.MoveAnimation(); });
}
void SceneVisualModule::ChangeMoveSpeed(float moveSpeedCoeff) {
    Call([&](VisualModule& module) { module.ChangeMoveSpeed(moveSpeedCoeff); });
}
void SceneVisualModule::BuildWorkAnimation() {
    Call([&](VisualModule& module) { module.BuildWorkAnimation(); });
}
void SceneVisualModule::SitByFireAnimation() {
    Call([&](VisualModule& module) { module.SitByFireAnimation(); });
}
void SceneVisualModule::PlayAnimationTakenContiniously(MiningType miningType) {
    Call([&](VisualModule& module) { module.PlayAnimationTakenContiniously(miningType); });
}
void SceneVisualModule::TakeFromAnimation(bool fromUp) {
    Call([&](VisualModule& module) { module.TakeFromAnimation(fromUp); });
}
void SceneVisualModule::GiveToAnimation(bool toUp) {
    Call([&](VisualModule& module) { module.GiveToAnimation(toUp); });
}
void SceneVisualModule::SetTool(MiningType miningType) {
    Call([&](VisualModule& module) { module.SetTool(miningType); });
}
void SceneVisualModule::SetTapAwaitVisual() {
    Call([&](VisualModule& module) { module.SetTapAwaitVisual(); });
}
void SceneVisualModule::SetActivePeople() {
    Call([&](VisualModule& module) { module.SetActivePeople(); });
}

// A module gone mid-wait ends the wait: the instruction then winds down instead of hanging.
Platform::Routine SceneVisualModule::WaitForStartAction() {
    // The lookup happens once, when the body starts to run; without a module the routine ends
    // without waiting and the awaiting instruction carries on.
    if (VisualModule* module = _module.Get()) co_await module->WaitForStartAction();
}
Platform::Routine SceneVisualModule::WaitForEndAction() {
    if (VisualModule* module = _module.Get()) co_await module->WaitForEndAction();
}
Platform::Routine SceneVisualModule::WaitForReady() {
    if (VisualModule* module = _module.Get()) co_await module->WaitForReady();
}

void SceneTouchModule::SetActive(bool active) {
    if (auto* module = _module.Get()) module->SetActive(active);
}

Platform::Event<>& SceneTouchModule::OnClickPeople() {
    auto* module = _module.Get();
    return module ? module->OnClickPeople : _noEvent;
}
