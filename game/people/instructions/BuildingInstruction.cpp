/*
 * Runs one worker through a construction job as a single routine: clearing the site, supplying
 * loads, then the build itself. Each load passes through a guard that books places in the
 * building's requirement, a child instruction that fills the stack and another that empties it
 * into the building, after which the guard returns what was not delivered. The children share this
 * instruction's basis and are awaited in turn, so they do not compete for the worker. References
 * to the building and its blocks are tested again after waits, since either may be gone when the
 * routine resumes.
 */
#include "game/people/instructions/BuildingInstruction.hpp"

#include "game/buildings/BaseBuilding.hpp"
#include "game/buildings/BuildRequiredResourceCountModule.hpp"
#include "game/buildings/GroundBlock.hpp"
#include "game/buildings/RequiredResourceCount.hpp"
#include "game/people/instructions/FillInventoryByResourceInstruction.hpp"
#include "game/people/instructions/MoveInstruction.hpp"
#include "game/people/instructions/UseToBuildingInstruction.hpp"
#include "game/people/StackModule.hpp"
#include "game/people/WorkerModulePorts.hpp"
#include "game/types/DebugX.hpp"
#include "game/types/ResourceType.hpp"

#include <algorithm>

using Morlun::Types::DebugX;

namespace {

// One load booked in a building's requirement. Whatever of it has not been delivered when the
// guard goes is given back: on a failed gathering, a cancel, and when the routine is stopped
// from outside (its frame is destroyed with the guard in it, perhaps half-way through the
// hand-over). Each unit handed over takes its own place off the booking, so only this worker's
// hand-overs are counted, read from its stack.
class BuildingBookingGuard {
public:
    BuildingBookingGuard(std::weak_ptr<BuildRequiredResourceCountModule> module, int booked, StackModuleHandle stack)
        : _module(std::move(module)), _left(booked), _stack(std::move(stack)) {}
    // A copy would give the same places back a second time when it was destroyed.
    BuildingBookingGuard(const BuildingBookingGuard&) = delete;
    BuildingBookingGuard& operator=(const BuildingBookingGuard&) = delete;
    // Settles an interrupted hand-over first; otherwise units the building already received would
    // be given back as if they had never come.
    ~BuildingBookingGuard() {
        EndHandOver();
        // The module is dropped once its last unit landed: then nothing is left to give back.
        if (auto held = _module.lock()) held->ReleasePositionsCount(_left);
    }
    void StartHandOver() { _carriedAtHandOver = _stack ? _stack->ResourceCount() : 0; }
    // Takes the drop in the stack since StartHandOver off the booking. With 5 booked and 5 carried
    // at the start, a stop with 2 still on the stack gives 5 - (5 - 2) = 2 places to return.
    // Resetting the marker makes a second call harmless, which matters because the destructor
    // calls this again after a normal delivery.
    void EndHandOver() {
        if (_carriedAtHandOver < 0) return;
        _left -= _carriedAtHandOver - (_stack ? _stack->ResourceCount() : 0);
        _carriedAtHandOver = -1;
    }

private:
    // Held weakly, so an outstanding booking does not keep a finished requirement alive.
    std::weak_ptr<BuildRequiredResourceCountModule> _module;
    int _left;
    StackModuleHandle _stack;
    // -1 means no hand-over is in progress; 0 cannot serve for that, being a valid count for an
    // empty stack.
    int _carriedAtHandOver = -1;
};

}  // namespace

BuildingInstruction::BuildingInstruction(::WorkState workState, Platform::Ref<BaseBuilding> building,
                                         TypedStorageGetter getStorage, TypedFreeResourceGetter getFreeResource,
                                         TypedSourceGetter getSource)
    : BehaviourInstruction(workState),
      _building(std::move(building)),
      _getStorage(std::move(getStorage)),
      _getFreeResource(std::move(getFreeResource)),
      _getSource(std::move(getSource)) {
    _headerColor = DebugX::Grey;
    SetBehaviourActions(BuildingCorr());
}

Platform::Routine BuildingInstruction::BuildingCorr() {
    Message("Start " + Header("Build " + (_building ? _building->Name() : std::string())));
    // With no building, an idle one or a missing module there is nothing to do, and that counts as
    // completed unless a cancel came first.
    if (!_building || _building->ActiveBuildProccess() == BuildingState::Idle || !_visualModule || !_stackModule) {
        SetCompleteState(!_isCanceled);
        co_return;
    }

    // Site clearing: a cancel does not stop it.
    currentBlock = Platform::Ref<GroundBlock>(_building->GetGroundBlock());
    if (currentBlock) {
        _visualModule->SetTool(MiningType::Mining);
        wasDestroyBlock = true;
    }
    while (currentBlock) {
        auto walk = std::make_shared<MoveInstruction>(currentBlock->GetPosition(), 1.0f, _instructionBasis);
        co_await std::move(walk->Behaviour());
        if (currentBlock && currentBlock->IsActive()) {
            _visualModule->PlayAnimationTakenContiniously(MiningType::Mining);
            // One block may take several strokes, so the loop runs until it is inactive.
            // DestroyBlock is called at the moment a stroke hits, and the block is tested again
            // after that wait because it may have disappeared meanwhile.
            while (currentBlock && currentBlock->IsActive()) {
                co_await _visualModule->WaitForStartAction();
                if (currentBlock) currentBlock->DestroyBlock();
            }
            // Lets the last stroke play out and the body settle before the next walk begins.
            co_await _visualModule->WaitForEndAction();
            _visualModule->IdleAnimation();
            co_await _visualModule->WaitForReady();
        }
        // Asks the building afresh after each block; a null answer, or a building that is gone,
        // ends the clearing.
        currentBlock = Platform::Ref<GroundBlock>(_building ? _building->GetGroundBlock() : nullptr);
    }
    if (wasDestroyBlock) _visualModule->SetTool(MiningType::None);
    // Set once a load is ready for delivery, since the delivery brings the worker to the building.
    // If it stays false, the routine has to walk there itself before building.
    isOnPosition = false;

    // Supplying: one booked load after another until nothing more is needed.
    while (!_isCanceled && _building) {
        std::optional<RequiredResourceCount> required = _building->BuildingGetFirstRequiredResource();
        if (!required) {
            Message("Здание не требует больше ресурсов");
            break;
        }
        const ResourceType type = required->ResourceType();
        // Limited by both sides: with room for 3 on the stack and 10 units needed, this load is 3;
        // with 2 needed, it is 2.
        const int count = std::min(_stackModule->MaxResourceCount(type), required->Count());
        // Scoped to one pass of the loop, so leaving through the break or starting the next pass
        // first returns the undelivered places. Booking comes before gathering, so the places are
        // held while the worker is away.
        BuildingBookingGuard booking(required->Module(), required->BookPositionsCount(count), _stackModule);
        Message("На данный момент надо " + DebugX::ColorPart(ResourceTypeName(type), DebugX::Yellow) + "    (" +
                DebugX::ColorPart(std::to_string(count), DebugX::Yellow) + ")");

        // The searches are copied into locals and captured by value along with the type, so the
        // narrowed searches handed to the child do not depend on this instruction or on the loop's
        // variables.
        TypedStorageGetter getStorage = _getStorage;
        TypedFreeResourceGetter getFree = _getFreeResource;
        TypedSourceGetter getSource = _getSource;
        FillInventory = std::make_shared<FillInventoryByResourceInstruction>(
            WorkState(), _instructionBasis, count,
            StorageGetter([getStorage, type](const Platform::Transform& at) -> ResourceStorage* {
                return getStorage ? getStorage(at, type) : nullptr;
            }),
            FreeResourceGetter([getFree, type](const Platform::Transform& at) -> BaseResource* {
                return getFree ? getFree(at, type) : nullptr;
            }),
            SourceGetter([getSource, type](const Platform::Transform& at) -> BaseContiniouslyResource* {
                return getSource ? getSource(at, type) : nullptr;
            }));
        co_await std::move(FillInventory->Behaviour());
        // The result has to be read before the child is dropped on the next line.
        const bool filled = FillInventory->WasSuccess();
        FillInventory.reset();
        if (!filled) {
            Message("Что-то пошло не так и инвентарь не заполнился");
            break;
        }
        isOnPosition = true;
        // Counted only now, after gathering: during gathering the stack grows, and a starting
        // count taken earlier would make the delivered amount wrong.
        booking.StartHandOver();
        auto give =
            std::make_shared<UseToBuildingInstruction>(WorkState(), _instructionBasis, _building, false, true, 0.5f);
        co_await std::move(give->Behaviour());
        booking.EndHandOver();
    }
    // Checked before the building reference, so a cancelled job ends with false even if the
    // building has also disappeared.
    if (_isCanceled) {
        Message("Здание уже было построено");
        SetCompleteState(false);
        co_return;
    }
    if (!_building) {
        SetCompleteState(true);
        co_return;
    }
    if (!isOnPosition) {
        auto walk = std::make_shared<MoveInstruction>(_building->GetRandomPosition(), 0.0f, _instructionBasis);
        co_await std::move(walk->Behaviour());
    }
    if (_building && _building->ActiveBuildProccess() != BuildingState::Idle) {
        Message("Ожидание начала процесса постройки");
        co_await _building->WaitForStartBuild();
        _visualModule->BuildWorkAnimation();
        // The building may vanish while waiting for the start, hence the new test. A cancel does
        // not interrupt either wait here; it only turns the final complete state to false.
        if (_building) co_await _building->WaitForCompleteBuild();
        _visualModule->IdleAnimation();
        Message("Процесс постройки завершен");
        SetCompleteState(!_isCanceled);
    } else {
        Message("ЗДЕСЬ БЫЛА ОШИБКА РАЗДАЧИ ЗАДАНИЯ! НЕСУЩЕСТВУЮЩАЯ ПОСТРОЙКА ОБЪЕКТА " +
                (_building ? _building->BuildingName() : std::string()));
        SetCompleteState(!_isCanceled);
    }
}
