#pragma once

#include "game/resources/world/MiningType.hpp"
#include "game/types/MoveTargetPoint.hpp"
#include "platform/core/Event.hpp"
#include "platform/routine/Routine.hpp"

#include <string>

class PeoplesUpgradeManager;

// What the worker and its instructions ask of the worker's modules (walking, animation and
// tools, sounds, the tap target). The controller and the instructions talk only to these, so
// they run the same with the scene's modules and with the scripted ones of the tests. Each
// operation keeps the module's own name; a port does nothing once its module is gone.

class WorkerMovePort {
public:
    virtual ~WorkerMovePort() = default;
    virtual void Init() = 0;
    // Starts a walk, cancelling one in progress; avoidance widens the arrival margin.
    virtual void SetTarget(const Morlun::Types::MoveTargetPoint& target, float targetAvoidance) = 0;
    // Ends once the last walk (and its final turn) has ended.
    virtual Platform::Routine WaitForCompletePath() = 0;
    virtual Platform::Event<>& OnStartMove() = 0;
    virtual Platform::Event<>& OnEndMove() = 0;
    virtual Platform::Event<float>& OnChangeSpeed() = 0;
    virtual Platform::Event<const std::string&>& OnSendMessage() = 0;
};

class WorkerSoundPort {
public:
    virtual ~WorkerSoundPort() = default;
    virtual void Init() = 0;
};

class WorkerVisualPort {
public:
    virtual ~WorkerVisualPort() = default;
    virtual void Init(PeoplesUpgradeManager* upgradeManager, WorkerSoundPort* soundModule) = 0;
    virtual Platform::Event<>& OnHaventWork() = 0;
    virtual bool IsSit() const = 0;

    virtual void IdleAnimation() = 0;
    virtual void MoveAnimation() = 0;
    virtual void ChangeMoveSpeed(float moveSpeedCoeff) = 0;
    virtual void BuildWorkAnimation() = 0;
    virtual void SitByFireAnimation() = 0;
    virtual void PlayAnimationTakenContiniously(MiningType miningType) = 0;
    virtual void TakeFromAnimation(bool fromUp) = 0;
    virtual void GiveToAnimation(bool toUp) = 0;
    virtual void SetTool(MiningType miningType) = 0;
    virtual void SetTapAwaitVisual() = 0;
    virtual void SetActivePeople() = 0;

    // The moment a stroke hits, the end of a stroke (both one-shot), the body ready for the next
    // command.
    virtual Platform::Routine WaitForStartAction() = 0;
    virtual Platform::Routine WaitForEndAction() = 0;
    virtual Platform::Routine WaitForReady() = 0;
};

class WorkerTouchPort {
public:
    virtual ~WorkerTouchPort() = default;
    virtual void SetActive(bool active) = 0;
    virtual Platform::Event<>& OnClickPeople() = 0;
};
