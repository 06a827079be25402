/*
 * Keeps an unoccupied worker busy by polling for a storage with room and running a filling child
 * whenever there is one. The routine has two phases: a short timed one on the spot, then an
 * endless cycle of walking to the camp, sitting and getting up for work. The sitting flag links
 * the steps of the second phase, so that the worker stands up once before it works or ends.
 * Cancelling is what ends the cycle, and a running filling receives the cancel through a
 * subscription.
 */
#include "game/people/instructions/IdleInstruction.hpp"

#include "game/buildings/Camp.hpp"
#include "game/buildings/ResourceStorage.hpp"
#include "game/people/instructions/FillStoragesInstruction.hpp"
#include "game/people/instructions/MoveInstruction.hpp"
#include "game/people/StackModule.hpp"
#include "game/people/WorkerModulePorts.hpp"
#include "game/types/DebugX.hpp"
#include "platform/core/Random.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/Transform.hpp"

using Morlun::Types::DebugX;

IdleInstruction::IdleInstruction(Platform::Ref<::Camp> camp, StorageGetter getStorage,
                                 TypedFreeResourceGetter getFreeResource, TypedSourceGetter getSource)
    : BehaviourInstruction(::WorkState::None),
      _camp(std::move(camp)),
      _getStorage(std::move(getStorage)),
      _getFreeResource(std::move(getFreeResource)),
      _getSource(std::move(getSource)) {
    _headerColor = DebugX::Magenta;
    SetBehaviourActions(IdleBehaviourCorr());
}

bool IdleInstruction::HasStorageWithRoom() const {
    Platform::Transform* worker = OwnerTransform();
    ResourceStorage* storage = worker && _getStorage ? _getStorage(*worker) : nullptr;
    // Room for a type this worker cannot carry at all (a carrying limit of 0) is no work for it.
    return storage && _stackModule && _stackModule->MaxResourceCount(storage->StorageType()) > 0;
}

Platform::Routine IdleInstruction::FillStoragesCorr() {
    fillStorages = std::make_shared<FillStoragesInstruction>(WorkState(), _instructionBasis, _getStorage,
                                                             _getFreeResource, _getSource);
    // The handler keeps only a weak pointer, so the subscription does not extend the child's life.
    std::weak_ptr<FillStoragesInstruction> child = fillStorages;
    auto passCancel = [child] {
        if (auto running = child.lock()) running->CancelInstruction();
    };
    auto subscription = OnCanceled.Add(passCancel);
    co_await std::move(fillStorages->Behaviour());
    // One idle instruction may run many fillings; without the removal, a handler would pile up for
    // each.
    OnCanceled.Remove(subscription);
    fillStorages.reset();
}

Platform::Routine IdleInstruction::StandUpCorr() {
    // Cleared before the wait, so the check at the end of the camp cycle does not make the worker
    // stand up a second time.
    isSit = false;
    if (!_visualModule) co_return;
    _visualModule->IdleAnimation();
    co_await _visualModule->WaitForReady();
}

Platform::Routine IdleInstruction::IdleBehaviourCorr() {
    Message("Start " + Header("Idle") + " Instruction");
    // The deadline is tested only between steps: with 4 seconds drawn, a filling begun at 3.9
    // still runs to its end before the first phase is over.
    endAwaitTime = Platform::Time::RealtimeSinceStartup() + Platform::Random::Range(3.0f, 5.0f);

    // First phase: busy with the storages for a few seconds, or waiting.
    while (Platform::Time::RealtimeSinceStartup() < endAwaitTime && !_isCanceled) {
        // Both branches are awaited; the fixed-step wait hands control back when there is no work,
        // so the loop does not spin.
        if (HasStorageWithRoom())
            co_await FillStoragesCorr();
        else
            co_await Platform::WaitForFixedUpdate();
    }

    if (!_isCanceled) {
        isSit = false;
        // Second phase: rest by the fire, get up whenever a storage has room.
        while (!_isCanceled) {
            if (!_camp || !_visualModule) {
                // The pause is needed before going round again: a bare continue would loop without
                // ever yielding.
                co_await Platform::WaitForSeconds(0.1);
                continue;
            }
            auto walk = std::make_shared<MoveInstruction>(_camp->GetRandomPosition(), 0.0f, _instructionBasis);
            co_await std::move(walk->Behaviour());
            if (!_isCanceled) {
                _visualModule->SitByFireAnimation();
                isSit = true;
                // Looks for work every 0.1 s while seated. After a filling, the break leads back
                // to the outer loop, which sends the worker to the camp again to sit down anew.
                while (!_isCanceled) {
                    co_await Platform::WaitForSeconds(0.1);
                    if (HasStorageWithRoom()) {
                        if (isSit) co_await StandUpCorr();
                        co_await FillStoragesCorr();
                        break;
                    }
                }
            }
            // Reached still seated when a cancel ended the inner loop; after a filling the flag is
            // already false and this does nothing.
            if (isSit) co_await StandUpCorr();
        }
    }
    Message("End " + Header("Idle") + " Instruction");
    // True even though a cancel led here, since this behaviour has no other end.
    SetCompleteState(true);
}
