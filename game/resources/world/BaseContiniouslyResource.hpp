#pragma once

#include "game/resources/BaseResource.hpp"
#include "game/resources/world/MiningType.hpp"
#include "game/types/Interval.hpp"
#include "game/types/MoveTargetPoint.hpp"
#include "game/types/RandomPositionGetterObject.hpp"
#include "game/types/ResourceType.hpp"
#include "platform/core/Event.hpp"
#include "platform/path/GridObstacle.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Ref.hpp"

#include <vector>

// A renewable source of a world level that workers work at: it keeps a remaining amount up to
// its capacity, hands out new units per work action, says when it is empty and recovers. The
// five kinds differ only in how they recover and what they show and play. Sources are laid out
// in the scene and live as long as it; the units they hand out belong to the worker from then on.
class BaseContiniouslyResource : public Platform::Component {
public:
    Platform::Ref<Platform::GridObstacle> obstacle;
    ::ResourceType resourceType = ::ResourceType::Wood;
    ::MiningType miningType = ::MiningType::Chop;
    Platform::Ref<BaseResource> gettedResourceTemplate;
    Platform::Ref<Platform::Transform> gettedResourceSpawnPosition;
    Morlun::Types::Interval recoveryTime;
    int capacity = 2;
    Platform::Ref<Morlun::Types::RandomPositionGetterObject> randomPositionCreator;

    template <typename V>
    void Fields(V& v) {
        v("obstacle", obstacle);
        v("resourceType", resourceType, Platform::Required());
        v("miningType", miningType, Platform::Required());
        v("gettedResourceTemplate", gettedResourceTemplate);
        v("gettedResourceSpawnPosition", gettedResourceSpawnPosition);
        v("recoveryTime", recoveryTime);
        v.Check(recoveryTime.minValue >= 0 && recoveryTime.maxValue >= recoveryTime.minValue,
                "recoveryTime needs 0 <= minValue <= maxValue");
        v("capacity", capacity, Platform::NotNegative());
        v("randomPositionCreator", randomPositionCreator);
    }

    void Awake() override;

    // After a work action that handed out units, with their number (for the game's statistics;
    // the game itself does not listen).
    Platform::Event<int> OnGathered;

    ::ResourceType ResourceType() const { return resourceType; }
    ::MiningType MiningType() const { return miningType; }
    int CurrentCapacity() const { return _currentCapacity; }
    bool IsEmptyHandled() const { return _isEmpty; }

    // One work action of a worker: requireResource units earned in it (0 is a valid action that
    // only plays the take reaction), capacityCoeff the worker's yield for this mining type.
    std::vector<Platform::Ref<BaseResource>> GetResource(Platform::Transform& peoplePosition, int requireResource,
                                                         float capacityCoeff);

    virtual bool HasResource() const { return _currentCapacity > 0; }
    virtual Morlun::Types::MoveTargetPoint GetRandomPosition();
    // With a coefficient above 1 a unit costs the source less than one unit of its amount, below
    // 1 more. The arithmetic is single precision on purpose: the amounts it leaves are the ones
    // players have always seen.
    virtual void ModificateCapacity(const Platform::Transform& peoplePosition, float capacityCoeff, int requireResource,
                                    int& gettedResourceCount, int& currentCapacity);
    virtual std::vector<Platform::Ref<BaseResource>> CreateGettedResource(int gettedResourceCount);

protected:
    virtual void OnInit(int& currentCapacity) = 0;
    virtual void OnRecovery(int currentCapacity, int recoveredCount) = 0;
    virtual void OnTakeResource(Platform::Transform& peoplePosition, int currentCapacity, int gettedResourceCount) = 0;
    virtual void OnEmpty(Platform::Transform& peoplePosition) = 0;

    int _maxCapacity() const { return capacity; }
    const Morlun::Types::Interval& _recoveryTime() const { return recoveryTime; }

    void Recovery(int requireRecoveryCount);
    // The particle burst of a work action, turned away from the source toward the worker.
    void PlayHitEffect(const Platform::Ref<Platform::GameObject>& hitPSTemplate,
                       const Platform::Ref<Platform::Transform>& hitPSSpawnPosition, float punchForce,
                       const Platform::Transform& peoplePosition);
    // The source's settings shared by every kind.

private:
    void Empty(Platform::Transform& peoplePosition);

    int _currentCapacity = 0;
    bool _isEmpty = false;
};
