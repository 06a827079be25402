/*
 * Fetches a single resource unit in one coroutine: a child MoveInstruction brings the worker to
 * it, then the take animation sets the pace and the unit goes to the stack module between the
 * animation's start and end waits. A missing resource, visual module or stack ends it with false
 * before any walking.
 */
#include "game/people/instructions/PickUpResourceInstruction.hpp"

#include "game/people/instructions/MoveInstruction.hpp"
#include "game/people/StackModule.hpp"
#include "game/people/WorkerModulePorts.hpp"
#include "game/resources/BaseResource.hpp"
#include "game/types/DebugX.hpp"
#include "platform/scene/Transform.hpp"

using Morlun::Types::DebugX;

PickUpResourceInstruction::PickUpResourceInstruction(::WorkState workState,
                                                     const std::optional<InstructionOwnerInfo>& basis,
                                                     Platform::Ref<BaseResource> resource, bool fromUp)
    : BehaviourInstruction(workState, basis), _resource(std::move(resource)), _fromUp(fromUp) {
    SetBehaviourActions(PickUpResourceCorr());
}

Platform::Routine PickUpResourceInstruction::PickUpResourceCorr() {
    Message("Start " + Header("Pick Up") + " Instruction");
    std::shared_ptr<WorkerVisualPort> visual = _visualModule;
    StackModuleHandle stack = _stackModule;
    if (!_resource || !visual || !stack) {
        Message("Свободный ресурс не найден. Инструкция поднятия отменена");
        SetCompleteState(false);
        co_return;
    }
    // Read before the first wait, so the closing message does not depend on the resource still
    // existing.
    const std::string name = _resource->Name();
    const glm::vec3 position = _resource->GetTransform().Position();
    // The unit's position is both the place to go and the point to face; 0.7 is passed as the
    // avoidance distance.
    auto walk =
        std::make_shared<MoveInstruction>(Morlun::Types::MoveTargetPoint(position, position), 0.7f, _instructionBasis);
    co_await std::move(walk->Behaviour());
    visual->TakeFromAnimation(_fromUp);
    co_await visual->WaitForStartAction();
    stack->TakeResource(_resource.Get());
    co_await visual->WaitForEndAction();
    Message("Свободный ресурс " + DebugX::ColorPart(name, DebugX::Yellow) + ". Инструкция поднятия Выполнена");
    SetCompleteState(true);
}
