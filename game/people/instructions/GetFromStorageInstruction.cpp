/*
 * Reserves units in a storage, walks there, then opens it and moves them onto the stack at even
 * intervals. The booking lives in the outer routine and is lent to TakeResources, so it outlasts
 * the taking. The storage is watched through a Ref, since it can vanish during the walk or between
 * two units.
 */
#include "game/people/instructions/GetFromStorageInstruction.hpp"

#include "game/buildings/ResourceStorage.hpp"
#include "game/people/instructions/MoveInstruction.hpp"
#include "game/people/StackModule.hpp"
#include "game/people/StorageBooking.hpp"
#include "game/people/WorkerModulePorts.hpp"
#include "game/types/DebugX.hpp"

using Morlun::Types::DebugX;

GetFromStorageInstruction::GetFromStorageInstruction(::WorkState workState,
                                                     const std::optional<InstructionOwnerInfo>& basis,
                                                     Platform::Ref<ResourceStorage> storage, bool fromUp,
                                                     int requiredCount, float duration)
    : BehaviourInstruction(workState, basis),
      _storage(std::move(storage)),
      _fromUp(fromUp),
      _requiredCount(requiredCount),
      _duration(duration) {
    SetBehaviourActions(GetResourceFromStorageCorr());
}

Platform::Routine GetFromStorageInstruction::GetResourceFromStorageCorr() {
    Message("Start " + Header("Get From Storage") + " Instruction    (require " + std::to_string(_requiredCount) + ")");
    ResourceStorage* storage = _storage.Get();
    if (!storage || !_stackModule || !_visualModule) {
        SetCompleteState(false);
        co_return;
    }
    // What the storage cannot promise is ignored: the caller asks for no more than it can give.
    StorageBooking booking(*storage, false);
    // Booked before the walk, so that the units are not promised to someone else while the worker
    // is on the way.
    booking.Book(_requiredCount);
    auto walk = std::make_shared<MoveInstruction>(storage->GetRandomPosition(), 0.0f, _instructionBasis);
    co_await std::move(walk->Behaviour());
    if (_storage) co_await TakeResources(*storage, booking);
    // Compares the whole stack with the count, so units carried beforehand weigh in as well.
    const bool success = _stackModule->ResourceCount() == _requiredCount;
    std::string name = _storage ? _storage->Name() : std::string();
    Message("Инструкция пополнения (" + DebugX::ColorPart(name, DebugX::Yellow) + ") выполнена {" +
            (success ? "Полностью" : "Частично. Что-то пошло не так") + "}");
    SetCompleteState(success);
}

Platform::Routine GetFromStorageInstruction::TakeResources(ResourceStorage& storage, StorageBooking& booking) {
    // The parameter is a plain reference and cannot tell when the storage is gone. This Ref
    // watches the same object and must be tested after each wait before the storage is touched.
    Platform::Ref<ResourceStorage> alive(&storage);
    storage.SetOpenState(true);
    _visualModule->TakeFromAnimation(_fromUp);
    co_await _visualModule->WaitForStartAction();
    if (_requiredCount > 0) {
        // A duration of 0.5 s for 5 units gives 0.1 s per unit; the check above keeps a zero count
        // out of the division.
        const double interval = static_cast<double>(_duration) / _requiredCount;
        for (int i = 0; i < _requiredCount && alive; ++i) {
            BaseResource* unit = storage.GiveResource();
            // Reported right after the unit leaves, before the wait, so the booking and the stock
            // stay in step.
            booking.Consumed();
            _stackModule->TakeResource(unit);
            co_await Platform::WaitForSeconds(interval);
        }
    }
    if (alive) storage.SetOpenState(false);
}
