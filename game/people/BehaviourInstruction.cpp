/*
 * Holds what worker instructions share: the binding to a worker, cancelling, and text for log
 * lines. The basis can come with the constructor or later through SetBasis, which the worker calls
 * before it runs an order.
 */
#include "game/people/BehaviourInstruction.hpp"

#include "game/people/PeopleController.hpp"
#include "game/types/DebugX.hpp"
#include "platform/core/Log.hpp"
#include "platform/scene/Transform.hpp"

#include <fmt/format.h>

using Morlun::Types::DebugX;

BehaviourInstruction::BehaviourInstruction(::WorkState workState) : _workState(workState) {}

BehaviourInstruction::BehaviourInstruction(::WorkState workState, const std::optional<InstructionOwnerInfo>& basis)
    : _workState(workState) {
    SetBasis(basis);
}

void BehaviourInstruction::SetBasis(const std::optional<InstructionOwnerInfo>& basis) {
    if (!basis) return;
    // The modules are copied out together, so a later basis replaces the whole earlier binding.
    _instructionBasis = basis;
    _owner = basis->Owner();
    _visualModule = basis->VisualModule();
    _moveModule = basis->MoveModule();
    _stackModule = basis->StackModule();
    _getMiningOption = basis->GetMiningOption();
}

void BehaviourInstruction::CancelInstruction() {
    // The flag goes up first, so a subscriber that reads IsCanceled already sees true.
    _isCanceled = true;
    OnCanceled.Invoke();
}

void BehaviourInstruction::Message(const std::string& text) const {
    // Once the worker is gone, the line is logged with an empty name.
    std::string name = _owner ? _owner->Name() : std::string();
    Platform::Log::Info(DebugX::ColorPart(name, DebugX::Green) + ": " + text);
}

std::string BehaviourInstruction::Header(const std::string& text) const {
    return DebugX::ColorPart(text, _headerColor);
}

Platform::Transform* BehaviourInstruction::OwnerTransform() const {
    return _owner ? &_owner->GetTransform() : nullptr;
}

std::string BehaviourInstruction::PositionText(const glm::vec3& position) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", position.x, position.y, position.z);
}
