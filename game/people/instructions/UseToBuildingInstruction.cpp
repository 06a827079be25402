/*
 * Delivers carried units to a building in one coroutine: walk there, play the give animation, then
 * move units one at a time from the stack module to the building. The building is tested again
 * after each wait, since it may be destroyed meanwhile; units not yet handed over then remain on
 * the stack. A missing building or module completes the instruction at once, also with true.
 */
#include "game/people/instructions/UseToBuildingInstruction.hpp"

#include "game/buildings/BaseBuilding.hpp"
#include "game/buildings/BuildRequiredResourceCountModule.hpp"
#include "game/people/instructions/MoveInstruction.hpp"
#include "game/people/StackModule.hpp"
#include "game/people/WorkerModulePorts.hpp"
#include "game/resources/BaseResource.hpp"
#include "game/types/ResourceType.hpp"
#include "platform/core/Log.hpp"

#include <algorithm>

namespace {

// Looks at the type alone, not at how many units are still wanted; null modules are skipped, and
// an empty list needs nothing.
bool NeedsType(const BaseBuilding& building, ResourceType type) {
    const auto& required = building.RequiredResources();
    return std::any_of(required.begin(), required.end(),
                       [type](const auto& module) { return module && module->GetResourceType() == type; });
}

}  // namespace

UseToBuildingInstruction::UseToBuildingInstruction(::WorkState workState,
                                                   const std::optional<InstructionOwnerInfo>& basis,
                                                   Platform::Ref<BaseBuilding> building, bool toUp, bool fromUp,
                                                   float duration)
    : BehaviourInstruction(workState, basis),
      _building(std::move(building)),
      _toUp(toUp),
      _fromUp(fromUp),
      _duration(duration) {
    SetBehaviourActions(GiveResourceToBuildingCorr());
}

Platform::Routine UseToBuildingInstruction::GiveResourceToBuildingCorr() {
    // Taken once before the walk; it fixes both the interval and the upper limit of the loop, so
    // units added later are not handed over.
    const int count = _stackModule ? _stackModule->ResourceCount() : 0;
    Message("Start " + Header("Use To Building") + " Instruction    (use " + std::to_string(count) + ")");
    if (!_building || !_stackModule || !_visualModule) {
        SetCompleteState(true);
        co_return;
    }
    auto walk = std::make_shared<MoveInstruction>(_building->GetRandomPosition(), 0.0f, _instructionBasis);
    co_await std::move(walk->Behaviour());
    if (_building) {
        _visualModule->GiveToAnimation(_toUp);
        co_await _visualModule->WaitForStartAction();
    }
    // Guards the division below. A duration of 2 s with 4 units gives one unit every 0.5 s.
    if (count > 0) {
        const double interval = static_cast<double>(_duration) / count;
        for (int i = 0; i < count && _building; ++i) {
            BaseResource* unit = _stackModule->GiveResource(_fromUp);
            if (!unit) break;
            // The type is known only once the unit is off the stack, so an unwanted one is put
            // back at the same end, chosen by _fromUp. The loop then stops, because the next pass
            // would draw that unit again.
            if (!NeedsType(*_building, unit->ResourceType())) {
                // The construction ended meanwhile (or never needed this type): the unit stays
                // carried instead of vanishing.
                _stackModule->ReturnResource(*unit, _fromUp);
                Platform::Log::Warning(_building->Name() + ": no requirement for " +
                                       ResourceTypeName(unit->ResourceType()) + ", the unit stays on the stack");
                break;
            }
            _building->BuildingSetResource(*unit);
            co_await Platform::WaitForSeconds(interval);
        }
    }
    SetCompleteState(true);
}
