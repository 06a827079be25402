#pragma once

#include "game/people/BehaviourInstruction.hpp"
#include "platform/scene/Ref.hpp"

class BaseBuilding;

// Walk to a building under construction and hand the whole stack over, one unit per interval;
// each unit flies to its requirement's anchor and is consumed. Always succeeds.
class UseToBuildingInstruction final : public BehaviourInstruction {
public:
    UseToBuildingInstruction(::WorkState workState, const std::optional<InstructionOwnerInfo>& basis,
                             Platform::Ref<BaseBuilding> building, bool toUp, bool fromUp, float duration);
    const char* ClassName() const override { return "UseToBuildingInstruction"; }

private:
    Platform::Routine GiveResourceToBuildingCorr();

    Platform::Ref<BaseBuilding> _building;
    bool _toUp;
    bool _fromUp;
    float _duration;
};
