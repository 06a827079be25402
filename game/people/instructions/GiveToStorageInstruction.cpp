/*
 * Empties the worker's stack into a storage: it walks there, opens it, and moves units one by one
 * until the stack, the free slots or the storage itself runs out. A shared booking, if there is
 * one, is used up as units go in, which keeps the caller's reservation in line with what has
 * arrived.
 */
#include "game/people/instructions/GiveToStorageInstruction.hpp"

#include "game/buildings/ResourceCountModule.hpp"
#include "game/buildings/ResourceStorage.hpp"
#include "game/people/instructions/MoveInstruction.hpp"
#include "game/people/StackModule.hpp"
#include "game/people/StorageBooking.hpp"
#include "game/people/WorkerModulePorts.hpp"
#include "game/resources/BaseResource.hpp"
#include "platform/core/Log.hpp"

namespace {

// Slots that can still receive a unit: the free room plus the room already promised.
int EmptySlots(const ResourceStorage& storage) {
    // With 3 slots free and 2 promised this gives 5, because the promised ones include the room
    // booked for this very delivery. A storage without a counter has no slots.
    const ResourceCountModule* counter = storage.StorageCounter();
    return counter ? counter->CountRequirableResources() + counter->BookedIn() : 0;
}

}  // namespace

GiveToStorageInstruction::GiveToStorageInstruction(::WorkState workState,
                                                   const std::optional<InstructionOwnerInfo>& basis,
                                                   Platform::Ref<ResourceStorage> storage, bool toUp, bool fromUp,
                                                   float duration, std::shared_ptr<StorageBooking> booking)
    : BehaviourInstruction(workState, basis),
      _storage(std::move(storage)),
      _toUp(toUp),
      _fromUp(fromUp),
      _duration(duration),
      _booking(std::move(booking)) {
    SetBehaviourActions(GiveResourceToStorageCorr());
}

Platform::Routine GiveToStorageInstruction::GiveResourceToStorageCorr() {
    // Fixed before the walk; it sets both the interval and the upper limit of the loop.
    const int count = _stackModule ? _stackModule->ResourceCount() : 0;
    Message("Start " + Header("Give To Storage") + " Instruction    (give " + std::to_string(count) + ")");
    if (!_storage || !_stackModule || !_visualModule) {
        SetCompleteState(false);
        co_return;
    }
    auto walk = std::make_shared<MoveInstruction>(_storage->GetRandomPosition(), 0.0f, _instructionBasis);
    co_await std::move(walk->Behaviour());
    if (!_storage) {
        SetCompleteState(false);
        co_return;
    }
    _storage->SetOpenState(true);
    _visualModule->GiveToAnimation(_toUp);
    co_await _visualModule->WaitForStartAction();
    if (count > 0) {
        // Four units over 0.5 s go in every 0.125 s.
        const double interval = static_cast<double>(_duration) / count;
        for (int i = 0; i < count && _storage; ++i) {
            BaseResource* unit = _stackModule->GiveResource(_fromUp);
            // The stack can hold fewer units than were counted before the walk; the loop then ends
            // early.
            if (!unit) break;
            if (EmptySlots(*_storage) <= 0) {
                // More units than room (a worker that carried units nobody booked room for):
                // the rest stays on the back rather than being dropped beside the storage.
                _stackModule->ReturnResource(*unit, _fromUp);
                Platform::Log::Warning(_storage->Name() + ": no slot left, " +
                                       std::to_string(_stackModule->ResourceCount()) + " units stay on the stack");
                break;
            }
            _storage->SetResource(*unit);
            // Follows the placing without a wait, so no other routine sees the unit and its
            // booking counted side by side.
            if (_booking) _booking->Consumed();
            co_await Platform::WaitForSeconds(interval);
        }
    }
    if (_storage) _storage->SetOpenState(false);
    // A storage that vanished gives false, and so does a complete delivery that leaves room.
    // FillStoragesInstruction uses the result just to choose a message.
    SetCompleteState(_storage && _storage->IsFill());
}
