#pragma once

#include "game/people/BehaviourInstruction.hpp"
#include "game/people/ResourceGetters.hpp"

// Pick up the nearest free unit, again and again, until the whole stack holds the required count
// or no free unit is left. It does not look at its cancel flag.
class CollectFreeResourceInstruction final : public BehaviourInstruction {
public:
    CollectFreeResourceInstruction(::WorkState workState, const std::optional<InstructionOwnerInfo>& basis,
                                   FreeResourceGetter getNearestResource, int requiredCount);
    const char* ClassName() const override { return "CollectFreeResourceInstruction"; }

private:
    Platform::Routine PickUpResourceCorr();

    FreeResourceGetter _getNearestResource;
    int _requiredCount;
};
