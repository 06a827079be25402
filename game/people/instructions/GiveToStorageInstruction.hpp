#pragma once

#include "game/people/BehaviourInstruction.hpp"
#include "platform/scene/Ref.hpp"

#include <memory>

class ResourceStorage;
class StorageBooking;

// Walk to a storage and put the whole stack into it, one unit per interval of the duration.
// Succeeds exactly when the storage is full afterwards. A unit the storage has no slot for stays
// on the stack. The booking, when given, is the room the caller booked for these units.
class GiveToStorageInstruction final : public BehaviourInstruction {
public:
    GiveToStorageInstruction(::WorkState workState, const std::optional<InstructionOwnerInfo>& basis,
                             Platform::Ref<ResourceStorage> storage, bool toUp, bool fromUp, float duration,
                             std::shared_ptr<StorageBooking> booking = nullptr);
    const char* ClassName() const override { return "GiveToStorageInstruction"; }

private:
    Platform::Routine GiveResourceToStorageCorr();

    Platform::Ref<ResourceStorage> _storage;
    bool _toUp;
    bool _fromUp;
    float _duration;
    std::shared_ptr<StorageBooking> _booking;
};
