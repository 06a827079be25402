/*
 * Carries the part of a renewable source that all kinds share: fill up, pay out units per work
 * action, run empty, recover. GetResource drives a work action: ModificateCapacity settles the
 * payout and what remains, a hook of the kind reacts, and CreateGettedResource makes the units.
 * The remaining amount is written only by Recovery and GetResource. The empty flag and the
 * obstacle change together: Empty sets the flag and turns the obstacle off, Recovery reverses
 * both.
 */
#include "game/resources/world/BaseContiniouslyResource.hpp"

#include "game/resources/BaseResource.hpp"
#include "game/types/DebugX.hpp"
#include "game/types/Extansions.hpp"
#include "game/types/RandomPositionGetterObject.hpp"
#include "game/types/ResourceType.hpp"
#include "platform/core/Log.hpp"
#include "platform/path/GridObstacle.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"

#include <algorithm>
#include <cmath>
#include <string>

using namespace Platform;
using Morlun::Types::DebugX;
using Morlun::Types::MoveTargetPoint;

void BaseContiniouslyResource::Awake() {
    if (auto* positions = randomPositionCreator.Get()) positions->Init();
    int startCapacity = 0;
    OnInit(startCapacity);
    // The amount is still 0 here, so the start amount goes in as a first recovery, capped at
    // capacity, and OnRecovery runs at start-up too unless capacity is 0.
    Recovery(startCapacity);
}

MoveTargetPoint BaseContiniouslyResource::GetRandomPosition() {
    if (auto* positions = randomPositionCreator.Get()) return positions->GetRandomPosition();
    // A source without stand points: workers walk to the source itself.
    glm::vec3 here = GetTransform().Position();
    return MoveTargetPoint(here, here);
}

void BaseContiniouslyResource::Recovery(int requireRecoveryCount) {
    _isEmpty = false;
    if (GridObstacle* blocker = obstacle.Get())
        if (!blocker->Enabled()) blocker->SetEnabled(true);
    // A full source gets no OnRecovery, but the empty flag and the obstacle are already restored
    // above. Otherwise only the free room is filled: capacity 5 with 3 left and 4 requested adds 2
    // and reports (5, 2).
    if (capacity == _currentCapacity) return;
    int added = std::min(capacity - _currentCapacity, requireRecoveryCount);
    _currentCapacity += added;
    OnRecovery(_currentCapacity, added);
}

std::vector<Ref<BaseResource>> BaseContiniouslyResource::GetResource(Transform& peoplePosition, int requireResource,
                                                                     float capacityCoeff) {
    int gettedResourceCount = 0;
    int newCapacity = _currentCapacity;
    ModificateCapacity(peoplePosition, capacityCoeff, requireResource, gettedResourceCount, newCapacity);
    // Stored before the hooks run, so a hook that calls Recovery builds on the reduced amount. The
    // payout is already fixed in gettedResourceCount and does not change with it.
    _currentCapacity = newCapacity;
    if (_currentCapacity != 0)
        OnTakeResource(peoplePosition, _currentCapacity, gettedResourceCount);
    else
        Empty(peoplePosition);
    std::vector<Ref<BaseResource>> units = CreateGettedResource(gettedResourceCount);
    // Reports the units really made, not the count asked for; a work action that yields none
    // raises nothing.
    if (!units.empty()) OnGathered.Invoke(static_cast<int>(units.size()));
    return units;
}

void BaseContiniouslyResource::ModificateCapacity(const Transform& peoplePosition, float capacityCoeff,
                                                  int requireResource, int& gettedResourceCount, int& currentCapacity) {
    // A negative requirement would add to the source beyond what it can hold.
    int required = std::max(requireResource, 0);
    // A coefficient of 1 takes plain integer subtraction, free of rounding, and logs no shortfall.
    if (std::fabs(capacityCoeff - 1.0f) <= 0.000001f) {
        gettedResourceCount = std::min(required, _currentCapacity);
        currentCapacity = _currentCapacity - gettedResourceCount;
        return;
    }
    int effective = static_cast<int>(std::ceil(static_cast<float>(_currentCapacity) * capacityCoeff));
    gettedResourceCount = std::min(required, std::max(effective, 0));
    if (gettedResourceCount != required) {
        DebugX::ColorMessage(peoplePosition.Name() + ": Недостаточно ресурса " + Name() + ". Будет получено " +
                             std::to_string(gettedResourceCount) + " (вместо " + std::to_string(required) + ")");
        // Keeps the ratio below at 1 or less, so the remaining amount cannot turn negative.
        required = gettedResourceCount;
    }
    // Nothing to spend against (an empty source, or a coefficient of 0 or less): the amount
    // stays as it is instead of dividing by zero.
    if (effective <= 0) {
        currentCapacity = _currentCapacity;
        return;
    }
    // Spends the same share of the real amount as was taken of the effective one. With 5 left and
    // coefficient 1.5, effective is 8; taking 3 leaves 3.125, cut to 3. The cut can empty a source
    // early: 2 left at 1.5 gives effective 3, and taking 2 leaves 0.67, so 0.
    float left =
        (1.0f - static_cast<float>(required) / static_cast<float>(effective)) * static_cast<float>(_currentCapacity);
    currentCapacity = static_cast<int>(left);
}

void BaseContiniouslyResource::Empty(Transform& peoplePosition) {
    if (_isEmpty) return;
    // Set before OnEmpty, so that a kind recovering inside that hook is not marked empty again
    // afterwards. Further work actions on an empty source stop at the check above.
    _isEmpty = true;
    if (GridObstacle* blocker = obstacle.Get()) blocker->SetEnabled(false);
    OnEmpty(peoplePosition);
}

std::vector<Ref<BaseResource>> BaseContiniouslyResource::CreateGettedResource(int gettedResourceCount) {
    std::vector<Ref<BaseResource>> created;
    const BaseResource* unitTemplate = gettedResourceTemplate.Get();
    if (gettedResourceCount <= 0) return created;
    if (!unitTemplate) {
        Log::Error(Name() + ": no unit template, " + std::to_string(gettedResourceCount) + " " +
                   ResourceTypeName(resourceType) + " units not created");
        return created;
    }
    Transform* parent = gettedResourceSpawnPosition.Get();
    if (!parent) parent = &GetTransform();
    created.reserve(static_cast<size_t>(gettedResourceCount));
    for (int i = 0; i < gettedResourceCount; ++i) {
        BaseResource& unit = Instantiate(*unitTemplate, parent);
        unit.GetTransform().SetLocalPosition(glm::vec3(0.0f));
        created.emplace_back(&unit);
    }
    return created;
}

void BaseContiniouslyResource::PlayHitEffect(const Ref<GameObject>& hitPSTemplate,
                                             const Ref<Transform>& hitPSSpawnPosition, float punchForce,
                                             const Transform& peoplePosition) {
    const GameObject* effectTemplate = hitPSTemplate.Get();
    if (!effectTemplate) return;
    Transform* parent = hitPSSpawnPosition.Get();
    if (!parent) parent = &GetTransform();
    GameObject& effect = Instantiate(*effectTemplate, parent);
    Transform& placement = effect.GetTransform();
    placement.SetLocalPosition(glm::vec3(0.0f));
    glm::vec3 toWorker = peoplePosition.Position() - GetTransform().Position();
    // A worker standing in the source's centre gives no direction; the burst keeps its own.
    if (glm::dot(toWorker, toWorker) > 1e-12f) {
        // Only the sign of punchForce decides which way the burst faces: a negative value turns it
        // away from the worker, and 0 leaves the effect's own direction.
        glm::vec3 forward = glm::normalize(toWorker) * punchForce;
        if (glm::dot(forward, forward) > 1e-12f) placement.SetForward(forward);
    }
    Morlun::Types::Extansions::SafePlay(effect.GetComponent<ParticleSystem>());
    // Each hit makes its own instance, so its removal is scheduled here; otherwise they would pile
    // up under the source.
    Destroy(effect, 1.0);
}
