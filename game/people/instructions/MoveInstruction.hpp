#pragma once

#include "game/people/BehaviourInstruction.hpp"
#include "game/types/MoveTargetPoint.hpp"

// Walk to a point and face what it names. Always Neccessary; it has no check points, so a walk
// once started runs to its end.
class MoveInstruction final : public BehaviourInstruction {
public:
    MoveInstruction(const Morlun::Types::MoveTargetPoint& target, float targetAvoidance);
    MoveInstruction(const Morlun::Types::MoveTargetPoint& target, float targetAvoidance,
                    const std::optional<InstructionOwnerInfo>& basis);
    const char* ClassName() const override { return "MoveInstruction"; }

private:
    Platform::Routine MoveCorr();

    Morlun::Types::MoveTargetPoint _target;
    float _targetAvoidance;
};
