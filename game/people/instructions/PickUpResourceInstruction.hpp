#pragma once

#include "game/people/BehaviourInstruction.hpp"
#include "platform/scene/Ref.hpp"

class BaseResource;

// Walk to one free unit (already claimed by the search that found it) and put it on the stack.
class PickUpResourceInstruction final : public BehaviourInstruction {
public:
    PickUpResourceInstruction(::WorkState workState, const std::optional<InstructionOwnerInfo>& basis,
                              Platform::Ref<BaseResource> resource, bool fromUp);
    const char* ClassName() const override { return "PickUpResourceInstruction"; }

private:
    Platform::Routine PickUpResourceCorr();

    Platform::Ref<BaseResource> _resource;
    bool _fromUp;
};
