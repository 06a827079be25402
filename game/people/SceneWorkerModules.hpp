/*
 * Adapts the scene's walking, sound, visual and touch modules to the port interfaces, so code
 * written against the ports can drive real scene objects. Requests go from port to module, and
 * notifications come back by handing out the module's own event object. The visual port is the one
 * that depends on another port: its Init takes the sound port and passes on the module behind it.
 */
#pragma once

#include "game/people/WorkerModulePorts.hpp"
#include "platform/scene/Ref.hpp"

namespace Game::People::Module {
// Forward declarations are enough for the references held here and keep the module headers out of
// files that include this one.
class PathfindingMoveModule;
class SoundModule;
class TouchModule;
class VisualModule;
}  // namespace Game::People::Module

// The ports over the scene's own modules of a worker. Each holds its module by reference and does
// nothing once the module is gone.

class SceneMoveModule final : public WorkerMovePort {
public:
    explicit SceneMoveModule(Platform::Ref<Game::People::Module::PathfindingMoveModule> module)
        : _module(std::move(module)) {}
    void Init() override;
    void SetTarget(const Morlun::Types::MoveTargetPoint& target, float targetAvoidance) override;
    Platform::Routine WaitForCompletePath() override;
    Platform::Event<>& OnStartMove() override;
    Platform::Event<>& OnEndMove() override;
    Platform::Event<float>& OnChangeSpeed() override;
    Platform::Event<const std::string&>& OnSendMessage() override;

private:
    Platform::Ref<Game::People::Module::PathfindingMoveModule> _module;
    // Fallbacks for the event getters, one per argument type. The start and end events carry no
    // arguments and can share one, since nothing in this class raises it.
    Platform::Event<> _noEvent;
    Platform::Event<float> _noSpeed;
    Platform::Event<const std::string&> _noMessage;
};

class SceneSoundModule final : public WorkerSoundPort {
public:
    explicit SceneSoundModule(Platform::Ref<Game::People::Module::SoundModule> module) : _module(std::move(module)) {}
    void Init() override;
    // Not owned by the caller, and null once the module is gone.
    Game::People::Module::SoundModule* Module() const { return _module.Get(); }

private:
    Platform::Ref<Game::People::Module::SoundModule> _module;
};

class SceneVisualModule final : public WorkerVisualPort {
public:
    explicit SceneVisualModule(Platform::Ref<Game::People::Module::VisualModule> module);
    void Init(PeoplesUpgradeManager* upgradeManager, WorkerSoundPort* soundModule) override;
    Platform::Event<>& OnHaventWork() override;
    bool IsSit() const override;
    void IdleAnimation() override;
    void MoveAnimation() override;
    void ChangeMoveSpeed(float moveSpeedCoeff) override;
    void BuildWorkAnimation() override;
    void SitByFireAnimation() override;
    void PlayAnimationTakenContiniously(MiningType miningType) override;
    void TakeFromAnimation(bool fromUp) override;
    void GiveToAnimation(bool toUp) override;
    void SetTool(MiningType miningType) override;
    void SetTapAwaitVisual() override;
    void SetActivePeople() override;
    Platform::Routine WaitForStartAction() override;
    Platform::Routine WaitForEndAction() override;
    Platform::Routine WaitForReady() override;

private:
    // Looks the module up for this one call and runs the callable before returning, so the lambdas
    // passed in may capture the caller's arguments by reference.
    template <typename F>
    void Call(F&& call) {
        if (Game::People::Module::VisualModule* module = _module.Get()) call(*module);
    }

    Platform::Ref<Game::People::Module::VisualModule> _module;
    // Stands in for the module's event once the module is gone, so subscribers need no check.
    Platform::Event<> _noEvent;
};

class SceneTouchModule final : public WorkerTouchPort {
public:
    explicit SceneTouchModule(Platform::Ref<Game::People::Module::TouchModule> module) : _module(std::move(module)) {}
    void SetActive(bool active) override;
    Platform::Event<>& OnClickPeople() override;

private:
    Platform::Ref<Game::People::Module::TouchModule> _module;
    Platform::Event<> _noEvent;
};
