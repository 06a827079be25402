/*
 * Alternates between asking the getter for a unit near the worker and awaiting a
 * PickUpResourceInstruction for it. An empty search is not tested here: the child receives an
 * empty reference, and the loop ends when a child fails or the stack count reaches the
 * requirement.
 */
#include "game/people/instructions/CollectFreeResourceInstruction.hpp"

#include "game/people/instructions/PickUpResourceInstruction.hpp"
#include "game/people/StackModule.hpp"
#include "game/resources/BaseResource.hpp"
#include "game/types/DebugX.hpp"
#include "platform/scene/Transform.hpp"

using Morlun::Types::DebugX;

CollectFreeResourceInstruction::CollectFreeResourceInstruction(::WorkState workState,
                                                               const std::optional<InstructionOwnerInfo>& basis,
                                                               FreeResourceGetter getNearestResource, int requiredCount)
    : BehaviourInstruction(workState, basis),
      _getNearestResource(std::move(getNearestResource)),
      _requiredCount(requiredCount) {
    SetBehaviourActions(PickUpResourceCorr());
}

Platform::Routine CollectFreeResourceInstruction::PickUpResourceCorr() {
    Message("Start " + Header("Resource Collect") + " Instruction    (require " + std::to_string(_requiredCount) + ")");
    while (true) {
        Platform::Transform* worker = OwnerTransform();
        BaseResource* unit = (worker && _getNearestResource) ? _getNearestResource(*worker) : nullptr;
        auto pickUp = std::make_shared<PickUpResourceInstruction>(WorkState(), _instructionBasis,
                                                                  Platform::Ref<BaseResource>(unit), false);
        co_await std::move(pickUp->Behaviour());
        // Everything on the stack counts, not just units picked up here: starting with 3 and
        // requiring 5, two pick-ups of one unit each are enough. The test follows a pick-up, so
        // one is attempted even if the count is already reached.
        const int carried = _stackModule ? _stackModule->ResourceCount() : 0;
        if (!pickUp->WasSuccess() || carried >= _requiredCount) {
            Message("Сбор свободных ресурсов завершен из-за " + DebugX::ColorPart(pickUp->WasSuccess()
                                                                                      ? "Собрано необходимое количество"
                                                                                      : "Закончились свободные ресурсы",
                                                                                  DebugX::White));
            // The last pick-up decides the result, so running out early gives false even when
            // earlier rounds succeeded.
            SetCompleteState(pickUp->WasSuccess());
            co_return;
        }
    }
}
