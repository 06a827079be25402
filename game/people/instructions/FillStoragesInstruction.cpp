/*
 * Moves resources into storages in rounds: find a storage, book room in it, gather that much,
 * deliver it, then search again from where the worker now stands. The booking object is shared
 * with the delivery instruction, so both work on one count of held room. A cancel is forwarded to
 * the gathering child, but control still passes through the delivery step, so units already on the
 * stack are brought to the storage. The final state tells whether the rounds ended because the
 * search found no more storages.
 */
#include "game/people/instructions/FillStoragesInstruction.hpp"

#include "game/buildings/ResourceStorage.hpp"
#include "game/people/instructions/FillInventoryByResourceInstruction.hpp"
#include "game/people/instructions/GiveToStorageInstruction.hpp"
#include "game/people/StackModule.hpp"
#include "game/people/StorageBooking.hpp"
#include "game/types/DebugX.hpp"
#include "game/types/ResourceType.hpp"
#include "platform/scene/Transform.hpp"

#include <algorithm>

using Morlun::Types::DebugX;

FillStoragesInstruction::FillStoragesInstruction(::WorkState workState,
                                                 const std::optional<InstructionOwnerInfo>& basis,
                                                 StorageGetter getStorage, TypedFreeResourceGetter getFreeResource,
                                                 TypedSourceGetter getSource)
    : BehaviourInstruction(workState, basis),
      _getStorage(std::move(getStorage)),
      _getFreeResource(std::move(getFreeResource)),
      _getSource(std::move(getSource)) {
    SetBehaviourActions(FillStoragesCorr());
}

Platform::Routine FillStoragesInstruction::FillStoragesCorr() {
    Message("Start " + Header("Fill Storage"));
    Platform::Transform* worker = OwnerTransform();
    // Without an owner transform or a search function the reference stays null, and the routine
    // ends below with false.
    Platform::Ref<ResourceStorage> storage(worker && _getStorage ? _getStorage(*worker) : nullptr);
    if (!storage || !_stackModule) {
        Message("Инструкция заполнения хранилища отменена так как все хранилища уже заполнены");
        SetCompleteState(false);
        co_return;
    }
    while (storage && !_isCanceled) {
        const ResourceType type = storage->StorageType();
        // The smaller of carrying limit and missing amount: a limit of 5 and 3 missing units give
        // a load of 3.
        const int reserved = std::min(_stackModule->MaxResourceCount(type), storage->CountRequirableResources());
        if (reserved <= 0) {
            // Nothing of this type can be carried (or nothing more fits): going round again would
            // find the same storage and never yield.
            Message(std::string("Storage filling stopped: ") + ResourceTypeName(type) + " cannot be carried");
            break;
        }
        // Shared with the delivery, which reports each unit it puts in; whatever is still held
        // when this routine ends (or is stopped) goes back to the storage.
        auto booking = std::make_shared<StorageBooking>(*storage, true);
        booking->Book(reserved);

        TypedFreeResourceGetter getFree = _getFreeResource;
        TypedSourceGetter getSource = _getSource;
        auto fill = std::make_shared<FillInventoryByResourceInstruction>(
            WorkState(), _instructionBasis, reserved,
            FreeResourceGetter([getFree, type](const Platform::Transform& at) -> BaseResource* {
                return getFree ? getFree(at, type) : nullptr;
            }),
            SourceGetter([getSource, type](const Platform::Transform& at) -> BaseContiniouslyResource* {
                return getSource ? getSource(at, type) : nullptr;
            }));
        // The handler holds the child weakly because it stays subscribed after this pass. A strong
        // pointer would keep each finished gathering alive; this way a later cancel finds the old
        // child gone and does nothing for it.
        std::weak_ptr<FillInventoryByResourceInstruction> weakFill = fill;
        OnCanceled.Add([weakFill] {
            if (auto child = weakFill.lock()) child->CancelInstruction();
        });
        co_await std::move(fill->Behaviour());

        // Room for units that were never gathered goes back before the delivery walk, not after
        // it. With 5 reserved and 2 on the stack, 3 are released and the booking keeps 2 for the
        // units about to be delivered. A full load leaves 0 and releases nothing.
        if (_isCanceled) {
            const int unused = reserved - _stackModule->ResourceCount();
            if (unused > 0 && storage) booking->Release(unused);
            Message("Инструкция заполнения хранилищ отменена. Отмена бронирования " + std::to_string(unused) +
                    " ресурсов");
        }
        // Not tied to the gathering's result or to the cancel flag: a partial load is delivered
        // too. Only an empty stack or a vanished storage skips the walk.
        if (_stackModule->ResourceCount() > 0 && storage) {
            auto give = std::make_shared<GiveToStorageInstruction>(WorkState(), _instructionBasis, storage, true, true,
                                                                   0.5f, booking);
            co_await std::move(give->Behaviour());
            if (give->WasSuccess() && storage)
                Message("Хранилище " + DebugX::ColorPart(storage->Name(), DebugX::Yellow) +
                        " (уже или скоро будет) полностью заполнено");
        }
        // Dropped before the next search on purpose. Left to the end of the pass, it would outlive
        // that search, which would then run with leftover room still booked.
        booking.reset();
        // Read again because the owner may have gone during the waits, and the nearest storage
        // depends on its present position.
        worker = OwnerTransform();
        storage = Platform::Ref<ResourceStorage>(worker && _getStorage ? _getStorage(*worker) : nullptr);
    }
    if (_isCanceled) {
        Message("Инструкция заполнения хранилищ отменена");
        SetCompleteState(false);
    } else {
        // A null storage means the last search found nothing left to fill, which is success.
        // Leaving through the break keeps the reference set, so a type that cannot be carried ends
        // in false.
        SetCompleteState(!storage);
    }
}
