#pragma once

#include "game/people/BehaviourInstruction.hpp"
#include "platform/scene/Ref.hpp"

class Camp;

// A worker that has just become available walks to the camp, sits by the fire and waits there
// until it is cancelled (the player's tap); then it stands up.
class ActivateOrcInstruction final : public BehaviourInstruction {
public:
    explicit ActivateOrcInstruction(Platform::Ref<::Camp> camp);
    const char* ClassName() const override { return "ActivateOrcInstruction"; }

private:
    Platform::Routine MoveToCampCorr();

    Platform::Ref<::Camp> _camp;
};
