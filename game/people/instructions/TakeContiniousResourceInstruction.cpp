/*
 * Mines a source in a coroutine paced by the stroke animation. After the walk, the worker takes up
 * the tool, and each stroke turns the accumulated yield into a request that TakeResource passes to
 * the source. The units handed out are counted at once in _gettedResourceCount, which bounds the
 * loop and decides success, while their way to the stack may still be running as a tween. Leaving
 * after the tool is set means going back to the idle animation and putting the tool away.
 */
#include "game/people/instructions/TakeContiniousResourceInstruction.hpp"

#include "game/people/instructions/MoveInstruction.hpp"
#include "game/people/PeopleController.hpp"
#include "game/people/ResourceMiningOption.hpp"
#include "game/people/StackModule.hpp"
#include "game/people/WorkerModulePorts.hpp"
#include "game/resources/BaseResource.hpp"
#include "game/resources/world/BaseContiniouslyResource.hpp"
#include "game/types/DebugX.hpp"
#include "game/types/ResourceType.hpp"
#include "platform/core/Random.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/tween/Tween.hpp"

#include <algorithm>
#include <cmath>

using Morlun::Types::DebugX;

TakeContiniousResourceInstruction::TakeContiniousResourceInstruction(::WorkState workState,
                                                                     const std::optional<InstructionOwnerInfo>& basis,
                                                                     Platform::Ref<BaseContiniouslyResource> resource,
                                                                     int requiredCount)
    : BehaviourInstruction(workState, basis), _resource(std::move(resource)), _requiredCount(requiredCount) {
    SetBehaviourActions(TakeContiniousResourceCorr());
}

Platform::Routine TakeContiniousResourceInstruction::TakeContiniousResourceCorr() {
    Message("Start " + Header("Take Continiously Resource") + " Instruction   (" + std::to_string(_requiredCount) +
            ")");
    if (!_resource || !_resource->HasResource() || !_visualModule || !_getMiningOption) {
        std::string name = _resource ? _resource->Name() : std::string("(none)");
        Message("Указанный ресурс " + name + " не найден или пуст. Инструкция добычи отменена");
        SetCompleteState(false);
        co_return;
    }
    auto walk = std::make_shared<MoveInstruction>(_resource->GetRandomPosition(), 0.0f, _instructionBasis);
    co_await std::move(walk->Behaviour());

    // Both types are copied now because the source may vanish during the strokes, and resourceType
    // is still needed after the loop.
    const ::MiningType miningType = _resource->MiningType();
    const ::ResourceType resourceType = _resource->ResourceType();
    _visualModule->SetTool(miningType);
    _visualModule->PlayAnimationTakenContiniously(miningType);
    const ResourceMiningOption* option = _getMiningOption(miningType);
    if (!option) {
        // A worker set up without an option for this work would strike for ever and get nothing.
        Message(std::string("No mining option for ") + MiningTypeName(miningType) + ". Инструкция добычи отменена");
        _visualModule->IdleAnimation();
        _visualModule->SetTool(::MiningType::None);
        SetCompleteState(false);
        co_return;
    }
    float accumulator = 0.0f;
    while (_resource && _resource->HasResource() && _gettedResourceCount < _requiredCount) {
        co_await _visualModule->WaitForStartAction();
        // The source can be destroyed during the wait, so the reference is tested again before it
        // is used.
        if (!_resource) break;
        accumulator += option->GetResourcePerAction();
        int requested = 0;
        // With a yield of 0.4 the strokes add up to 0.4, 0.8 and 1.2: the third requests one unit
        // and the remaining 0.2 is lost, so each unit costs three strokes rather than two and a
        // half.
        if (accumulator >= 1.0f) {
            // Capped by what is still missing: an accumulator of 2.5 with one unit to go requests
            // 1, not 2.
            requested = std::min(static_cast<int>(accumulator), _requiredCount - _gettedResourceCount);
            accumulator = 0.0f;
        }
        // Called on every stroke, also with a request of 0, so the source is told of strokes that
        // yield no whole unit yet.
        _gettedResourceCount += TakeResource(*_resource, requested, option->GetMaxGetCountCoeff());
        co_await _visualModule->WaitForEndAction();
    }
    _visualModule->IdleAnimation();
    // Together with the 0.75 s below this makes 1.5 s for units that jump. Their jump and pause
    // take at most 1.1 s, so the last ones can reach the stack before the instruction completes.
    co_await Platform::WaitForSeconds(resourceType == ::ResourceType::Eat ? 0.5 : 0.75);
    _visualModule->SetTool(::MiningType::None);
    co_await Platform::WaitForSeconds(0.75);
    // A source that runs dry early leaves the count short, say 3 of 5, and gives false. A required
    // count of 0 skips the loop and succeeds.
    const bool success = _gettedResourceCount == _requiredCount;
    Message("Инструкция добычи Выполнена " +
            DebugX::ColorPart(success ? "полностью" : "НЕ полностью (закончился ресурс)", DebugX::Yellow));
    SetCompleteState(success);
}

int TakeContiniousResourceInstruction::TakeResource(BaseContiniouslyResource& resource, int count, float coefficient) {
    Platform::Transform* worker = OwnerTransform();
    // Returning 0 before the source is asked means no units are taken from it that nobody could
    // carry.
    if (!worker || !_stackModule) return 0;
    std::vector<Platform::Ref<BaseResource>> units = resource.GetResource(*worker, count, coefficient);
    // A local handle lets the tween callback capture it by value instead of `this`; the callback
    // runs 0.9 to 1.1 s later, when the instruction may be gone.
    StackModuleHandle stack = _stackModule;
    if (resource.ResourceType() == ::ResourceType::Eat) {
        for (const auto& unit : units) stack->TakeResource(unit.Get());
    } else {
        for (const auto& unit : units) {
            if (!unit) continue;
            // Drawn in this order for every unit, so a seeded run repeats.
            const float offset = Platform::Random::Range(-1.3f, 1.3f);
            const float power = Platform::Random::Range(1.5f, 2.0f);
            const float duration = Platform::Random::Range(0.4f, 0.6f);
            // Half a unit ahead of the worker and up to 1.3 to either side, so that several units
            // do not land on one spot.
            const glm::vec3 landing = worker->Position() + 0.5f * worker->Forward() + offset * worker->Right();
            Platform::Transform& transform = unit->GetTransform();
            // Detached before the jump, so the unit does not follow the movement of its former
            // parent.
            transform.SetParent(nullptr, true);
            Platform::Ref<BaseResource> mined = unit;
            // The unit joins the stack after the routine may have moved on; a worker gone by
            // then leaves the unit where it landed, free on the ground.
            Platform::Tween::Sequence()
                .Append(Platform::Tween::Jump(transform, landing, power, 1, duration))
                .AppendInterval(0.5f)
                .AppendCallback([stack, mined] {
                    if (mined && stack) stack->TakeResource(mined.Get());
                });
        }
    }
    Message("Добыча ресурса " + DebugX::ColorPart(resource.Name(), DebugX::Yellow) + " (" +
            DebugX::ColorPart(ResourceTypeName(resource.ResourceType()), DebugX::Cyan) + "). Взято " +
            DebugX::ColorPart(std::to_string(units.size()), DebugX::Yellow));
    return static_cast<int>(units.size());
}
