#pragma once

#include "game/people/InstructionOwnerInfo.hpp"
#include "game/people/WorkState.hpp"
#include "platform/core/Event.hpp"
#include "platform/routine/Routine.hpp"
#include "platform/scene/Ref.hpp"

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <string>

namespace Platform {
class Transform;
}

// One run of one worker behaviour. The subclass builds its routine in its constructor (it does
// not start then); whoever runs the instruction yields Behaviour once and reads WasSuccess after.
// A cancel only raises a flag and OnCanceled: each routine looks at the flag at its own check
// points and winds down from there, always ending through SetCompleteState.
//
// Instructions are shared objects: the worker holds the one it runs, a parent routine holds its
// children while they run. The routine refers to its instruction, so whoever yields Behaviour
// keeps the instruction alive until the routine has ended.
class BehaviourInstruction {
public:
    // Raised by CancelInstruction. Parents subscribe a running child's cancel to pass it on.
    Platform::Event<> OnCanceled;

    explicit BehaviourInstruction(::WorkState workState);
    BehaviourInstruction(::WorkState workState, const std::optional<InstructionOwnerInfo>& basis);
    BehaviourInstruction(const BehaviourInstruction&) = delete;
    BehaviourInstruction& operator=(const BehaviourInstruction&) = delete;
    virtual ~BehaviourInstruction() = default;

    ::WorkState WorkState() const { return _workState; }
    Platform::Routine& Behaviour() { return _behaviour; }
    bool WasSuccess() const { return _wasSuccess; }
    bool IsCanceled() const { return _isCanceled; }
    const std::optional<InstructionOwnerInfo>& InstructionBasis() const { return _instructionBasis; }
    // The class name, as the worker's trace lines print it.
    virtual const char* ClassName() const = 0;

    // An absent basis changes nothing.
    void SetBasis(const std::optional<InstructionOwnerInfo>& basis);
    void CancelInstruction();

protected:
    void SetBehaviourActions(Platform::Routine behaviour) { _behaviour = std::move(behaviour); }
    void SetCompleteState(bool success) { _wasSuccess = success; }
    // One engine log line: the worker's name in green, ": ", the text.
    void Message(const std::string& text) const;
    // The text wrapped in the instruction's header colour.
    std::string Header(const std::string& text) const;
    // The worker's placement, where every nearest-object search starts; none once it is gone.
    Platform::Transform* OwnerTransform() const;
    // "(x, y, z)" with two decimals, as the walk lines print a target.
    static std::string PositionText(const glm::vec3& position);

    std::shared_ptr<WorkerVisualPort> _visualModule;
    std::shared_ptr<WorkerMovePort> _moveModule;
    StackModuleHandle _stackModule;
    std::optional<InstructionOwnerInfo> _instructionBasis;
    bool _isCanceled = false;
    glm::vec4 _headerColor{1.0f, 1.0f, 1.0f, 1.0f};
    InstructionOwnerInfo::MiningOptionGetter _getMiningOption;
    Platform::Ref<PeopleController> _owner;

private:
    ::WorkState _workState;
    Platform::Routine _behaviour;
    bool _wasSuccess = false;
};
