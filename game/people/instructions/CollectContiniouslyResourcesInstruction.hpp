#pragma once

#include "game/people/BehaviourInstruction.hpp"
#include "game/people/ResourceGetters.hpp"

// Keep working the nearest workable source until the required count is mined, waiting (and
// asking again every 0.2 s) while there is none. A cancel is seen while waiting and after each
// source's work; it is not passed on to the source being worked.
class CollectContiniouslyResourcesInstruction final : public BehaviourInstruction {
public:
    CollectContiniouslyResourcesInstruction(::WorkState workState, const std::optional<InstructionOwnerInfo>& basis,
                                            SourceGetter getNearestResource, int requiredCount);
    const char* ClassName() const override { return "CollectContiniouslyResourcesInstruction"; }

    int MinedResource = 0;

private:
    Platform::Routine PickUpResourceCorr();

    SourceGetter _getNearestResource;
    int _requiredCount;
};
