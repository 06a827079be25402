#pragma once

#include "game/people/BehaviourInstruction.hpp"
#include "game/people/InstructionOwnerInfo.hpp"
#include "game/people/ResourceMiningOption.hpp"
#include "game/people/StackModule.hpp"
#include "game/types/MoveTargetPoint.hpp"
#include "platform/core/Event.hpp"
#include "platform/routine/Routine.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Fields.hpp"
#include "platform/scene/Ref.hpp"

#include <glm/glm.hpp>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Morlun::GameData::Loader {
class PeopleData;
}
namespace Game::People::Module {
class PathfindingMoveModule;
class SoundModule;
class TouchModule;
class VisualModule;
}  // namespace Game::People::Module

class PeoplesUpgradeManager;
class WorkerMovePort;
class WorkerSoundPort;
class WorkerTouchPort;
class WorkerVisualPort;

// One orc of the tribe. It runs one instruction at a time: the first of its small queue of
// orders, or, with none, a fresh default instruction; each after a random start delay of up to
// half a second. An order cancels what the worker does now. A new worker waits by the fire for
// the player's tap; the reward worker comes for a while and walks back to where it stood.
//
// Initialised by the work assignment (full form for the regular workers, short form for the
// reward worker); the instructions it runs are shared with the routines that run them.
class PeopleController final : public Platform::ComponentBase<PeopleController> {
public:
    using InstructionPtr = std::shared_ptr<BehaviourInstruction>;
    using InstructionCreator = std::function<InstructionPtr()>;
    using StartPositionGetter = std::function<Morlun::Types::MoveTargetPoint()>;

    Platform::Ref<Game::People::Module::PathfindingMoveModule> moveModule;
    ::StackModule stackModule;
    Platform::Ref<Game::People::Module::VisualModule> visualModule;
    Platform::Ref<Game::People::Module::SoundModule> soundModule;
    Platform::Ref<Game::People::Module::TouchModule> touchModule;
    std::vector<ResourceMiningOption> miningOptions;
    // The stack's anchor when stackModule names none: the part of this name in the worker's own
    // hierarchy (the model's back).
    std::string backAnchorName = "BackAnchor";

    // Modules left unset in the scene are the worker's own: the first of each kind in its
    // hierarchy (the model is a clone of the worker template, which the scene cannot reach
    // into). Every work a worker can meet needs its option: without one it would strike for nothing.
    template <typename V>
    void Fields(V& v) {
        v("moveModule", moveModule);
        v("stackModule", stackModule);
        v("visualModule", visualModule);
        v("soundModule", soundModule);
        v("touchModule", touchModule);
        v("miningOptions", miningOptions, Platform::Required());
        v("backAnchorName", backAnchorName);
        v.Check(HasEveryMiningOption(), "miningOptions needs an entry for each of Chop, Mining, Fishing and PickUp");
    }

    // Whenever the worker sits down by the fire.
    Platform::Event<> OnHaventWork;
    // When a deactivated worker has walked back to its start position.
    Platform::Event<> OnStartPosition;

    // The module ports the worker drives instead of its scene modules (the tests' scripted
    // ones). Set before Init; without it Init uses the scene's modules.
    void UseModules(std::shared_ptr<WorkerVisualPort> visualPort, std::shared_ptr<WorkerMovePort> movePort,
                    std::shared_ptr<WorkerSoundPort> soundPort, std::shared_ptr<WorkerTouchPort> touchPort);

    // The reward worker: inactive, untappable, until SetAwailableFromReward.
    void Init(PeoplesUpgradeManager* upgradeManager, InstructionCreator idleInstructionCreator);
    // A regular worker: its save entry says whether it works from the start.
    void Init(PeoplesUpgradeManager* upgradeManager, int peopleIndex, InstructionPtr startInstruction,
              const StartPositionGetter& startPositionGetter, InstructionCreator idleInstructionCreator);

    // Queue an order (by the queue rule) and cancel what the worker does now.
    void SetBehaviour(const InstructionPtr& instruction);
    void SetAwailable(const InstructionPtr& activateInstruction,
                      std::function<InstructionPtr()> startInstructionGetter);
    void SetAwailableFromReward(const InstructionPtr& activateInstruction,
                                std::function<InstructionPtr()> startInstructionGetter, float duration);
    void Deactivate();

    const ResourceMiningOption* GetMiningOption(MiningType miningType) const;
    bool HasntWork() const;
    bool IsActive() const { return _isActive; }
    bool IsAwaitActivate() const { return _isAwaitActivate; }

    const InstructionPtr& CurrentBehaviour() const { return _currentBehaviour; }
    const std::deque<InstructionPtr>& BehaviourInstructionQueue() const { return _behaviourInstructionQueue; }
    const glm::vec3& StartPosition() const { return _startPosition; }
    const std::optional<InstructionOwnerInfo>& InstructionBasis() const { return _instructionBasis; }
    const Platform::RoutineHandle& BehaviourRoutine() const { return _behaviourRoutine; }

private:
    bool HasEveryMiningOption() const;
    void FindOwnModules();
    void BaseInit(PeoplesUpgradeManager* upgradeManager, InstructionCreator idleInstructionCreator);
    InstructionPtr GetDefaultInstruction();
    Morlun::GameData::Loader::PeopleData* PeopleDataEntry() const;
    void PeopleClick();
    void SendMessage(const std::string& text);
    Platform::Routine PeopleBehaviourCorr();
    Platform::Routine PeopleActivateBehaviourCorr(InstructionPtr activateInstruction,
                                                  std::function<InstructionPtr()> startInstructionGetter);
    Platform::Routine RewardTimerCorr(float duration);

    std::shared_ptr<WorkerVisualPort> _visualModule;
    std::shared_ptr<WorkerMovePort> _moveModule;
    std::shared_ptr<WorkerSoundPort> _soundModule;
    std::shared_ptr<WorkerTouchPort> _touchModule;

    bool _isActive = false;
    bool _isAwaitActivate = false;
    // The save entry is looked up through the upgrade manager each time: the record it lives in
    // may be replaced (a data reset) while the worker lives.
    int _peopleIndex = -1;
    Platform::Ref<PeoplesUpgradeManager> _upgradeManager;
    glm::vec3 _startPosition{0.0f};
    Platform::RoutineHandle _behaviourRoutine;
    Platform::RoutineHandle _rewardTimer;
    std::optional<InstructionOwnerInfo> _instructionBasis;
    InstructionPtr _currentBehaviour;
    std::deque<InstructionPtr> _behaviourInstructionQueue;
    InstructionCreator _idleInstructionCreator;
};
