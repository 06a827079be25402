#pragma once

#include "game/people/BehaviourInstruction.hpp"
#include "game/people/ResourceGetters.hpp"

// Get the stack up to a number of units of one type: from storages first (when a storage search
// is given), then from free units, then by working sources. The required count is what the whole
// stack shall hold at the end. A cancel is seen before the mining phase and passed on to it.
class FillInventoryByResourceInstruction final : public BehaviourInstruction {
public:
    FillInventoryByResourceInstruction(::WorkState workState, const std::optional<InstructionOwnerInfo>& basis,
                                       int requiredCount, FreeResourceGetter getFreeResource, SourceGetter getSource);
    FillInventoryByResourceInstruction(::WorkState workState, const std::optional<InstructionOwnerInfo>& basis,
                                       int requiredCount, StorageGetter getStorage, FreeResourceGetter getFreeResource,
                                       SourceGetter getSource);
    const char* ClassName() const override { return "FillInventoryByResourceInstruction"; }

private:
    Platform::Routine FillInventoryCorr();
    // Required count minus what the worker carries now.
    int GetRequiredCount() const;
    bool IsFull() const;

    int _requiredCount;
    StorageGetter _getStorage;
    FreeResourceGetter _getFreeResource;
    SourceGetter _getSource;
};
