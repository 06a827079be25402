#pragma once

#include "game/people/BehaviourInstruction.hpp"
#include "platform/scene/Ref.hpp"

class ResourceStorage;
class StorageBooking;

// Book a number of units out of a storage, walk there and take them onto the stack one by one
// over the given duration. Succeeds when the stack then holds exactly the required count.
class GetFromStorageInstruction final : public BehaviourInstruction {
public:
    GetFromStorageInstruction(::WorkState workState, const std::optional<InstructionOwnerInfo>& basis,
                              Platform::Ref<ResourceStorage> storage, bool fromUp, int requiredCount, float duration);
    const char* ClassName() const override { return "GetFromStorageInstruction"; }

private:
    Platform::Routine GetResourceFromStorageCorr();
    Platform::Routine TakeResources(ResourceStorage& storage, StorageBooking& booking);

    Platform::Ref<ResourceStorage> _storage;
    bool _fromUp;
    int _requiredCount;
    float _duration;
};
