/*
 * Mines through two nested loops: the inner one asks the getter for a source until it gets one or
 * sees a cancel, the outer one hands that source to a TakeContiniousResourceInstruction and adds
 * the units it reports to MinedResource. That total covers what was mined here, not what the stack
 * held before.
 */
#include "game/people/instructions/CollectContiniouslyResourcesInstruction.hpp"

#include "game/people/instructions/TakeContiniousResourceInstruction.hpp"
#include "game/resources/world/BaseContiniouslyResource.hpp"
#include "platform/scene/Transform.hpp"

CollectContiniouslyResourcesInstruction::CollectContiniouslyResourcesInstruction(
    ::WorkState workState, const std::optional<InstructionOwnerInfo>& basis, SourceGetter getNearestResource,
    int requiredCount)
    : BehaviourInstruction(workState, basis),
      _getNearestResource(std::move(getNearestResource)),
      _requiredCount(requiredCount) {
    SetBehaviourActions(PickUpResourceCorr());
}

Platform::Routine CollectContiniouslyResourcesInstruction::PickUpResourceCorr() {
    Message("Start " + Header("Continiously Collect") + " Instruction    (require " + std::to_string(_requiredCount) +
            ")");
    MinedResource = 0;
    bool needManyResource = false;
    while (true) {
        BaseContiniouslyResource* source = nullptr;
        while (true) {
            // The transform is fetched anew for each try, so the search starts from where the
            // worker is now and copes with a missing owner.
            Platform::Transform* worker = OwnerTransform();
            source = (worker && _getNearestResource) ? _getNearestResource(*worker) : nullptr;
            if (source) break;
            if (_isCanceled) {
                Message("Инструкция добычи отменена. Отмена ожидания нового ресурса");
                break;
            }
            Message("ДОБЫВАТЬ НЕОТКУДА! ЖДЕМ ПОКА ПОЯВИТСЯ");
            co_await Platform::WaitForSeconds(0.2);
        }
        // Also stops a source found after a cancel from being worked, and keeps the null left by
        // the inner break from reaching the child.
        if (_isCanceled) {
            Message("Инструкция добычи отменена. Отмена пополнения инвентаря");
            break;
        }
        // The child is asked for the remainder: with 10 required and 4 mined, the next source is
        // worked for 6.
        auto take = std::make_shared<TakeContiniousResourceInstruction>(WorkState(), _instructionBasis,
                                                                        Platform::Ref<BaseContiniouslyResource>(source),
                                                                        _requiredCount - MinedResource);
        co_await std::move(take->Behaviour());
        MinedResource += take->GettedResourceCount();
        needManyResource = MinedResource < _requiredCount;
        if (MinedResource >= _requiredCount || _isCanceled) break;
    }
    Message(std::string("Добыча ресурсов ") + (_isCanceled ? "отменена" : "завершена"));
    SetCompleteState(!needManyResource && !_isCanceled);
}
