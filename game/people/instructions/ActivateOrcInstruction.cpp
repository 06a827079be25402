/*
 * Seats a worker by the camp fire and holds it there until the cancel flag is raised. Being
 * cancelled is the normal way for the wait to end, so the routine finishes with a true complete
 * state in that case too.
 */
#include "game/people/instructions/ActivateOrcInstruction.hpp"

#include "game/buildings/Camp.hpp"
#include "game/people/instructions/MoveInstruction.hpp"
#include "game/people/WorkerModulePorts.hpp"
#include "game/types/DebugX.hpp"

using Morlun::Types::DebugX;

ActivateOrcInstruction::ActivateOrcInstruction(Platform::Ref<::Camp> camp)
    : BehaviourInstruction(::WorkState::None), _camp(std::move(camp)) {
    _headerColor = DebugX::Magenta;
    SetBehaviourActions(MoveToCampCorr());
}

Platform::Routine ActivateOrcInstruction::MoveToCampCorr() {
    Message("Start " + Header("Activate") + " Instruction");
    if (_camp) {
        auto walk = std::make_shared<MoveInstruction>(_camp->GetRandomPosition(), 0.0f, _instructionBasis);
        co_await std::move(walk->Behaviour());
    }
    if (!_isCanceled && _visualModule) {
        _visualModule->SitByFireAnimation();
        // The condition reads the flag through a pointer, so it sees a cancel raised after the
        // lambda was made; copying the value would freeze it at false and the worker would never
        // get up.
        const bool* canceled = &_isCanceled;
        Platform::WaitUntil tapped([canceled] { return *canceled; });
        co_await tapped;
        _visualModule->IdleAnimation();
        co_await _visualModule->WaitForReady();
    }
    SetCompleteState(true);
}
