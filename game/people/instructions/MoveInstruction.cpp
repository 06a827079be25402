/*
 * Turns a walk into an awaitable step for other instructions: the routine waits for the visual
 * module, gives the move module its target, then waits for the path and the visual module again
 * before it completes.
 */
#include "game/people/instructions/MoveInstruction.hpp"

#include "game/people/WorkerModulePorts.hpp"
#include "game/types/DebugX.hpp"

MoveInstruction::MoveInstruction(const Morlun::Types::MoveTargetPoint& target, float targetAvoidance)
    : MoveInstruction(target, targetAvoidance, std::nullopt) {}

MoveInstruction::MoveInstruction(const Morlun::Types::MoveTargetPoint& target, float targetAvoidance,
                                 const std::optional<InstructionOwnerInfo>& basis)
    : BehaviourInstruction(::WorkState::Neccessary, basis), _target(target), _targetAvoidance(targetAvoidance) {
    _headerColor = Morlun::Types::DebugX::Green;
    SetBehaviourActions(MoveCorr());
}

Platform::Routine MoveInstruction::MoveCorr() {
    const std::string where = PositionText(_target.MovePosition());
    Message("Start move to " + where);
    // The modules are shared with the worker; an instruction without a basis cannot walk.
    std::shared_ptr<WorkerVisualPort> visual = _visualModule;
    std::shared_ptr<WorkerMovePort> move = _moveModule;
    if (!visual || !move) {
        SetCompleteState(false);
        co_return;
    }
    co_await visual->WaitForReady();
    // Must come before the wait: PathfindingMoveModule clears its completion flag here, and a wait
    // begun earlier could end at once on the previous walk's flag.
    move->SetTarget(_target, _targetAvoidance);
    co_await move->WaitForCompletePath();
    co_await visual->WaitForReady();
    Message("End move to " + where);
    // True means the walk has ended, not that the point was reached.
    SetCompleteState(true);
}
