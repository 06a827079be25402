/*
 * Tops up the worker's stack in up to three phases, each run by child instructions: storages, free
 * units, then mining. The amounts are worked out from the stack's content when a phase starts, and
 * IsFull decides whether the later phases are skipped. The routine does not read the children's
 * own results; what the stack holds is the measure throughout.
 */
#include "game/people/instructions/FillInventoryByResourceInstruction.hpp"

#include "game/buildings/ResourceStorage.hpp"
#include "game/people/instructions/CollectContiniouslyResourcesInstruction.hpp"
#include "game/people/instructions/CollectFreeResourceInstruction.hpp"
#include "game/people/instructions/GetFromStorageInstruction.hpp"
#include "game/people/StackModule.hpp"
#include "platform/scene/Transform.hpp"

#include <algorithm>

// Passes an empty storage getter on, which makes the routine skip the storage phase.
// FillStoragesInstruction uses this form, so its workers do not draw units out of one storage to
// fill another.
FillInventoryByResourceInstruction::FillInventoryByResourceInstruction(::WorkState workState,
                                                                       const std::optional<InstructionOwnerInfo>& basis,
                                                                       int requiredCount,
                                                                       FreeResourceGetter getFreeResource,
                                                                       SourceGetter getSource)
    : FillInventoryByResourceInstruction(workState, basis, requiredCount, StorageGetter(), std::move(getFreeResource),
                                         std::move(getSource)) {}

FillInventoryByResourceInstruction::FillInventoryByResourceInstruction(::WorkState workState,
                                                                       const std::optional<InstructionOwnerInfo>& basis,
                                                                       int requiredCount, StorageGetter getStorage,
                                                                       FreeResourceGetter getFreeResource,
                                                                       SourceGetter getSource)
    : BehaviourInstruction(workState, basis),
      _requiredCount(requiredCount),
      _getStorage(std::move(getStorage)),
      _getFreeResource(std::move(getFreeResource)),
      _getSource(std::move(getSource)) {
    SetBehaviourActions(FillInventoryCorr());
}

// With 5 required and 2 carried this gives 3; with 6 carried it gives -1, so callers must expect
// zero or less. Without a stack module nothing counts as carried.
int FillInventoryByResourceInstruction::GetRequiredCount() const {
    return _requiredCount - (_stackModule ? _stackModule->ResourceCount() : 0);
}

// The comparison is exact: a stack holding more than the required count is not full, and neither
// is a missing one.
bool FillInventoryByResourceInstruction::IsFull() const {
    return _stackModule && _stackModule->ResourceCount() == _requiredCount;
}

Platform::Routine FillInventoryByResourceInstruction::FillInventoryCorr() {
    Message("Start " + Header("Fill Inventory") + "    (Require   " + Header(std::to_string(_requiredCount)) + ")");
    // Tests the function object itself. A caller's lambda around an empty getter still enters this
    // phase, and leaves it at the first null answer.
    if (_getStorage) {
        while (true) {
            Platform::Transform* worker = OwnerTransform();
            ResourceStorage* storage = worker ? _getStorage(*worker) : nullptr;
            if (!storage) {
                Message("В хранилищах не найдено такого ресурса");
                break;
            }
            // One storage may cover just part of the need: with 5 missing and 3 available it takes
            // 3, and the next round looks for the other 2.
            const int count = std::min(GetRequiredCount(), storage->CountCanGetResources());
            // Nothing left to take (the stack already holds enough): asking again would find the
            // same storage in the same frame for ever.
            if (count <= 0) break;
            auto take = std::make_shared<GetFromStorageInstruction>(
                WorkState(), _instructionBasis, Platform::Ref<ResourceStorage>(storage), false, count, 0.5f);
            co_await std::move(take->Behaviour());
            const bool full = IsFull();
            Message(std::string("Взятие из хранилища ресурсов. ") + (full ? "True" : "False"));
            if (full) {
                SetCompleteState(true);
                co_return;
            }
        }
    }
    if (_getFreeResource) {
        auto collect = std::make_shared<CollectFreeResourceInstruction>(WorkState(), _instructionBasis,
                                                                        _getFreeResource, GetRequiredCount());
        co_await std::move(collect->Behaviour());
        // Running out of free units is the usual way into mining, so the child's failure is not
        // treated as an error.
        if (IsFull()) {
            SetCompleteState(true);
            co_return;
        }
    } else {
        Message("Не найдено свободных ресурсов данного типа");
    }
    // Catches a cancel that came during the earlier phases; the subscription below covers one that
    // comes while mining.
    if (_isCanceled) {
        SetCompleteState(false);
        co_return;
    }
    auto mine = std::make_shared<CollectContiniouslyResourcesInstruction>(WorkState(), _instructionBasis, _getSource,
                                                                          GetRequiredCount());
    // The callback holds a weak pointer, so the subscription does not keep the finished child
    // alive and does nothing once it is gone.
    std::weak_ptr<CollectContiniouslyResourcesInstruction> weakMine = mine;
    OnCanceled.Add([weakMine] {
        if (auto child = weakMine.lock()) child->CancelInstruction();
    });
    co_await std::move(mine->Behaviour());
    // A cancelled mining phase can still end in success if the stack holds exactly the required
    // count.
    SetCompleteState(IsFull());
}
