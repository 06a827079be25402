#pragma once

#include "game/people/BehaviourInstruction.hpp"
#include "platform/scene/Ref.hpp"

class BaseContiniouslyResource;
class BaseResource;

// Work one renewable source stroke by stroke until the required count is obtained or the source
// is empty. Each stroke adds the worker's yield per action to an accumulator; a whole unit or
// more is requested at once and the fraction dropped. Mined units jump to the ground in front of
// the worker and join the stack after a pause (food goes onto the stack at once). It has no
// check points: a cancel is seen by its parent once the source's work has ended.
class TakeContiniousResourceInstruction final : public BehaviourInstruction {
public:
    TakeContiniousResourceInstruction(::WorkState workState, const std::optional<InstructionOwnerInfo>& basis,
                                      Platform::Ref<BaseContiniouslyResource> resource, int requiredCount);
    const char* ClassName() const override { return "TakeContiniousResourceInstruction"; }

    // Units the source has handed out so far, counted before they have landed on the stack.
    int GettedResourceCount() const { return _gettedResourceCount; }

private:
    Platform::Routine TakeContiniousResourceCorr();
    int TakeResource(BaseContiniouslyResource& resource, int count, float coefficient);

    Platform::Ref<BaseContiniouslyResource> _resource;
    int _requiredCount;
    int _gettedResourceCount = 0;
};
