/*
 * Runs one worker: wires its modules together, queues its instructions and plays them one after
 * another. BaseInit prepares the modules and the basis that binds instructions to this worker, so
 * it precedes everything else. PeopleBehaviourCorr is the main loop: it takes orders from the
 * queue, falls back to the idle instruction, and walks the worker home once _isActive is false.
 * Other methods steer it indirectly, by changing _isActive or the queue and then cancelling
 * _currentBehaviour, which lets the running routine wind down. A worker joins through Init,
 * through SetAwailable followed by a tap, or for a limited time through SetAwailableFromReward.
 */
#include "game/people/PeopleController.hpp"

#include "game/people/instructions/MoveInstruction.hpp"
#include "game/people/module/PathfindingMoveModule.hpp"
#include "game/people/module/SoundModule.hpp"
#include "game/people/module/TouchModule.hpp"
#include "game/people/module/VisualModule.hpp"
#include "game/people/SceneWorkerModules.hpp"
#include "game/people/upgrades/PeoplesUpgradeManager.hpp"
#include "game/people/WorkerModulePorts.hpp"
#include "game/persistence/SaveRecords.hpp"
#include "game/types/DebugX.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Random.hpp"
#include "platform/scene/SceneFile.hpp"
#include "platform/scene/Transform.hpp"

#include <cmath>
#include <typeinfo>

using Morlun::Types::DebugX;
using Morlun::Types::MoveTargetPoint;

bool PeopleController::HasEveryMiningOption() const {
    for (MiningType type : {MiningType::Chop, MiningType::Mining, MiningType::Fishing, MiningType::PickUp})
        if (!GetMiningOption(type)) return false;
    return true;
}

// Call it before Init: BaseInit creates a scene-backed module only for a port that is still null,
// and it hands the ports on to handlers and to the instruction basis.
void PeopleController::UseModules(std::shared_ptr<WorkerVisualPort> visualPort,
                                  std::shared_ptr<WorkerMovePort> movePort, std::shared_ptr<WorkerSoundPort> soundPort,
                                  std::shared_ptr<WorkerTouchPort> touchPort) {
    _visualModule = std::move(visualPort);
    _moveModule = std::move(movePort);
    _soundModule = std::move(soundPort);
    _touchModule = std::move(touchPort);
}

namespace {

// Depth-first search below root, which is not tested itself. A match deep under the first child
// wins over a direct second child of the same name.
Platform::Transform* FindPart(Platform::Transform& root, const std::string& name) {
    for (Platform::Transform* child : root.Children()) {
        if (child->GetGameObject().Name() == name) return child;
        if (Platform::Transform* found = FindPart(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

// Fills only what is still unset, so references assigned beforehand take precedence over the
// search.
void PeopleController::FindOwnModules() {
    Platform::GameObject& self = GetGameObject();
    if (!moveModule) moveModule = self.GetComponentInChildren<Game::People::Module::PathfindingMoveModule>(true);
    if (!visualModule) visualModule = self.GetComponentInChildren<Game::People::Module::VisualModule>(true);
    if (!soundModule) soundModule = self.GetComponentInChildren<Game::People::Module::SoundModule>(true);
    if (!touchModule) touchModule = self.GetComponentInChildren<Game::People::Module::TouchModule>(true);
    if (!stackModule.baseResource && !backAnchorName.empty())
        stackModule.baseResource = FindPart(GetTransform(), backAnchorName);
}

void PeopleController::BaseInit(PeoplesUpgradeManager* upgradeManager, InstructionCreator idleInstructionCreator) {
    // Has to run before the port wrappers are made below, since they are constructed from the
    // components found here.
    FindOwnModules();
    // Remembered as the home position that PeopleBehaviourCorr walks back to after deactivation.
    _startPosition = GetTransform().Position();
    _upgradeManager = upgradeManager;
    for (ResourceMiningOption& option : miningOptions) option.Init(upgradeManager);
    stackModule.Init(upgradeManager);
    if (!_moveModule) _moveModule = std::make_shared<SceneMoveModule>(moveModule);
    if (!_visualModule) _visualModule = std::make_shared<SceneVisualModule>(visualModule);
    if (!_soundModule) _soundModule = std::make_shared<SceneSoundModule>(soundModule);
    if (!_touchModule) _touchModule = std::make_shared<SceneTouchModule>(touchModule);

    // Handlers and getters capture this reference and test it before use, because the modules and
    // instructions holding them may outlive the worker.
    Platform::Ref<PeopleController> self(this);
    // Sound is initialised first, as the visual module receives it in its own Init.
    if (_soundModule) _soundModule->Init();
    if (_visualModule) {
        _visualModule->Init(upgradeManager, _soundModule.get());
        _visualModule->OnHaventWork().Add([self] {
            if (self) self->OnHaventWork.Invoke();
        });
    }
    if (_moveModule) {
        _moveModule->Init();
        // A weak pointer, so the handlers stored in the move module do not keep the visual module
        // alive.
        std::weak_ptr<WorkerVisualPort> visual = _visualModule;
        _moveModule->OnStartMove().Add([visual] {
            if (auto v = visual.lock()) v->MoveAnimation();
        });
        _moveModule->OnEndMove().Add([visual] {
            if (auto v = visual.lock()) v->IdleAnimation();
        });
        _moveModule->OnChangeSpeed().Add([visual](float speed) {
            if (auto v = visual.lock()) v->ChangeMoveSpeed(speed);
        });
        _moveModule->OnSendMessage().Add([self](const std::string& text) {
            if (self) self->SendMessage(text);
        });
    }

    _idleInstructionCreator = std::move(idleInstructionCreator);
    // Built last because it copies the port pointers: a port replaced afterwards would not reach
    // instructions bound with this basis.
    _instructionBasis.emplace(self, _visualModule, _moveModule, StackModuleHandle(self),
                              [self](MiningType type) -> const ResourceMiningOption* {
                                  return self ? self->GetMiningOption(type) : nullptr;
                              });
}

void PeopleController::Init(PeoplesUpgradeManager* upgradeManager, InstructionCreator idleInstructionCreator) {
    BaseInit(upgradeManager, std::move(idleInstructionCreator));
    // This variant places the worker without a behaviour loop; it stays idle until one of the
    // SetAwailable methods starts it.
    _isActive = false;
    if (_touchModule) _touchModule->SetActive(false);
}

void PeopleController::Init(PeoplesUpgradeManager* upgradeManager, int peopleIndex, InstructionPtr startInstruction,
                            const StartPositionGetter& startPositionGetter, InstructionCreator idleInstructionCreator) {
    BaseInit(upgradeManager, std::move(idleInstructionCreator));
    // Must be set before PeopleDataEntry, which looks the record up by this index.
    _peopleIndex = peopleIndex;
    Morlun::GameData::Loader::PeopleData* data = PeopleDataEntry();
    if (!data) {
        // The work assignment makes one entry per worker first; without one the worker stays out.
        Platform::Log::Error(Name() + ": no entry " + std::to_string(peopleIndex) +
                             " in the workers file, the worker stays inactive");
        return;
    }
    _isActive = data->IsAwailable;
    // Only a worker that a tower level has called takes a tap (SetAwailable turns the target on):
    // a tap on a spare worker would mark it active without a behaviour, and the next level would
    // call nobody.
    if (_touchModule) _touchModule->SetActive(false);
    if (_isActive) {
        if (startPositionGetter) {
            MoveTargetPoint start = startPositionGetter();
            Platform::Transform& transform = GetTransform();
            transform.SetPosition(start.MovePosition());
            glm::vec3 facing = start.LookTarget() - start.MovePosition();
            // Only the horizontal direction counts, so the worker stays upright even when the look
            // target is higher or lower.
            facing.y = 0.0f;
            // A target straight above, such as (1, 3, 2) seen from (1, 0, 2), leaves a zero vector
            // that cannot be normalised; the worker then keeps its rotation.
            if (glm::dot(facing, facing) > 1e-8f) transform.SetForward(glm::normalize(facing));
        }
    } else if (_touchModule) {
        Platform::Ref<PeopleController> self(this);
        _touchModule->OnClickPeople().Add([self] {
            if (self) self->PeopleClick();
        });
    }
    if (_isActive) {
        // Queued before the loop starts, so its first pass finds this order instead of using the
        // default one.
        if (startInstruction) SetBehaviour(startInstruction);
        StartCoroutine(PeopleBehaviourCorr());
    }
}

// Null without an upgrade manager or with a negative index; callers must check the result.
Morlun::GameData::Loader::PeopleData* PeopleController::PeopleDataEntry() const {
    return (_upgradeManager && _peopleIndex >= 0) ? _upgradeManager->GetPeopleData(_peopleIndex) : nullptr;
}

void PeopleController::SetBehaviour(const InstructionPtr& instruction) {
    if (!instruction) return;
    DebugX::ColorMessage(Name() + ":  SetBehaviour (" + instruction->ClassName() + ")", DebugX::Cyan);
    instruction->SetBasis(_instructionBasis);
    // Only the last queued order is compared. With states 1, 3 and 2 arriving in turn, the queue
    // goes [1], [3, 1], [3, 2, 1]. An order whose state is not above the last one's is dropped.
    if (_behaviourInstructionQueue.empty()) {
        _behaviourInstructionQueue.push_back(instruction);
    } else if (_behaviourInstructionQueue.back()->WorkState() < instruction->WorkState()) {
        _behaviourInstructionQueue.insert(_behaviourInstructionQueue.end() - 1, instruction);
    }
    // Happens even when the new order was dropped. The cancel only raises a flag, so the loop
    // takes the next order after the running routine has wound down.
    if (_currentBehaviour) _currentBehaviour->CancelInstruction();
}

PeopleController::InstructionPtr PeopleController::GetDefaultInstruction() {
    // The creator is called for each idle turn, because an instruction's routine is moved out when
    // it runs and cannot be played twice.
    InstructionPtr instruction = _idleInstructionCreator ? _idleInstructionCreator() : nullptr;
    if (instruction) instruction->SetBasis(_instructionBasis);
    return instruction;
}

Platform::Routine PeopleController::PeopleBehaviourCorr() {
    while (true) {
        if (_isActive) {
            InstructionPtr instruction;
            if (!_behaviourInstructionQueue.empty()) {
                instruction = _behaviourInstructionQueue.front();
                _behaviourInstructionQueue.pop_front();
            } else {
                DebugX::ColorMessage(
                    Name() + ": Отсустсвие инструкций. Применение инструкции по умолчанию    " + Name(), DebugX::Green);
                instruction = GetDefaultInstruction();
            }
            // Published before the waits below, so a cancel arriving during the random delay
            // already marks the instruction when its routine begins.
            _currentBehaviour = instruction;
            if (!instruction) {
                // No default instruction to run: look again next frame rather than spin.
                co_await Platform::NextFrame();
                continue;
            }
            DebugX::ColorMessage(Name() + ":  StartBehaviour (" + instruction->ClassName() + ")", DebugX::White);
            // A random pause of up to half a second keeps workers given orders together from
            // moving in step.
            co_await Platform::WaitForSeconds(Platform::Random::Range(0.0f, 0.5f));
            // The local shared pointer keeps the instruction alive while its routine runs, even if
            // _currentBehaviour is replaced meanwhile.
            co_await std::move(instruction->Behaviour());
        } else {
            // The walk home is not made _currentBehaviour, so cancelling the current behaviour
            // does not interrupt it. The look target lies one unit along z from the start
            // position.
            auto walk = std::make_shared<MoveInstruction>(
                MoveTargetPoint(_startPosition, _startPosition + glm::vec3(0.0f, 0.0f, 1.0f)), 0.0f, _instructionBasis);
            co_await std::move(walk->Behaviour());
            OnStartPosition.Invoke();
            // The routine is about to end, so its handle is cleared and a later reward does not
            // try to stop it.
            _behaviourRoutine = Platform::RoutineHandle();
            co_return;
        }
    }
}

// Plays the activation instruction to its end, queues the first order and then hands over to the
// main loop, which reads _isActive to decide between working and going home.
Platform::Routine PeopleController::PeopleActivateBehaviourCorr(
    InstructionPtr activateInstruction, std::function<InstructionPtr()> startInstructionGetter) {
    _currentBehaviour = activateInstruction;
    if (activateInstruction) co_await std::move(activateInstruction->Behaviour());
    // Cleared so that SetBehaviour below does not cancel the instruction that has just ended.
    _currentBehaviour = nullptr;
    // The getter is asked only now, so the first order is chosen when the activation has ended,
    // not when it was requested.
    if (startInstructionGetter)
        if (InstructionPtr start = startInstructionGetter()) SetBehaviour(start);
    _behaviourRoutine = StartCoroutine(PeopleBehaviourCorr());
}

void PeopleController::SetAwailable(const InstructionPtr& activateInstruction,
                                    std::function<InstructionPtr()> startInstructionGetter) {
    _isAwaitActivate = true;
    // Recorded at the call, not at the tap: the next Init with this entry starts the worker as
    // active.
    if (Morlun::GameData::Loader::PeopleData* data = PeopleDataEntry()) data->IsAwailable = true;
    if (activateInstruction) activateInstruction->SetBasis(_instructionBasis);
    if (_visualModule) _visualModule->SetTapAwaitVisual();
    if (_touchModule) _touchModule->SetActive(true);
    StartCoroutine(PeopleActivateBehaviourCorr(activateInstruction, std::move(startInstructionGetter)));
}

void PeopleController::PeopleClick() {
    // Taps count only between SetAwailable and the first accepted tap.
    if (!_isAwaitActivate) return;
    // Set before the cancel below: once the activation instruction winds down, the main loop must
    // find the worker active or it would send it home.
    _isActive = true;
    _isAwaitActivate = false;
    if (_touchModule) _touchModule->SetActive(false);
    Platform::Log::Error("Click");
    if (_visualModule) _visualModule->SetActivePeople();
    if (_currentBehaviour) _currentBehaviour->CancelInstruction();
}

// Needs no tap and leaves the saved availability alone, so the stay lasts only until the timer
// calls Deactivate.
void PeopleController::SetAwailableFromReward(const InstructionPtr& activateInstruction,
                                              std::function<InstructionPtr()> startInstructionGetter, float duration) {
    // The previous loop is stopped first; otherwise two loops would take orders from the same
    // queue.
    if (_behaviourRoutine) StopCoroutine(_behaviourRoutine);
    // A second reward restarts the stay: the earlier timer must not send the worker home early.
    if (_rewardTimer) StopCoroutine(_rewardTimer);
    if (activateInstruction) activateInstruction->SetBasis(_instructionBasis);
    _isActive = true;
    _behaviourRoutine =
        StartCoroutine(PeopleActivateBehaviourCorr(activateInstruction, std::move(startInstructionGetter)));
    _rewardTimer = StartCoroutine(RewardTimerCorr(duration));
}

Platform::Routine PeopleController::RewardTimerCorr(float duration) {
    co_await Platform::WaitForSecondsRealtime(duration);
    Deactivate();
}

void PeopleController::Deactivate() {
    // Lowered before the cancel, so that the loop takes the way home when the cancelled
    // instruction returns.
    _isActive = false;
    // Orders still waiting belong to this stay; left queued, the next stay would run a stale one
    // first and drop its own (the queue keeps one order of a state).
    _behaviourInstructionQueue.clear();
    if (_currentBehaviour) _currentBehaviour->CancelInstruction();
}

// Returns the first option of that type as a pointer into miningOptions, or null, which
// HasEveryMiningOption uses as its test.
const ResourceMiningOption* PeopleController::GetMiningOption(MiningType miningType) const {
    for (const ResourceMiningOption& option : miningOptions)
        if (option.MiningType() == miningType) return &option;
    return nullptr;
}

// Sitting is the sign of having no work; without a visual module the answer is false.
bool PeopleController::HasntWork() const {
    return _visualModule && _visualModule->IsSit();
}

void PeopleController::SendMessage(const std::string& text) {
    Platform::Log::Info(DebugX::ColorPart(Name(), DebugX::White) + " " + text);
}
