#pragma once

#include "game/persistence/GameDataHandler.hpp"
#include "game/persistence/SaveRecords.hpp"
#include "game/resources/ResourceContainer.hpp"
#include "game/resources/world/WorldLevelResources.hpp"
#include "game/types/ResourceCapacity.hpp"
#include "platform/core/Event.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

class WorldTower;

// Owner of the world levels and of the reward piles. It answers the workers' two questions
// (the nearest free unit, the nearest source) and claims what it hands out, opens levels as the
// tower rises, drops the piles that rewards and purchases bring, and keeps the world save
// record up to date. The scene holds one; the game manager initialises it after the buildings.
class GameResourceManager final : public Platform::ComponentBase<GameResourceManager> {
public:
    using WorldDataHandler = Morlun::GameData::Loader::GameDataHandler<Morlun::GameData::Loader::WorldData>;

    std::vector<Platform::Ref<WorldLevelResources>> worldLevelResources;
    Platform::Ref<ResourceContainer> resourceContainerTemplate;
    Platform::Ref<Platform::Transform> rewardResourcePosition;
    glm::vec3 rewardResourceSpawnArea{0.0f};
    int removeResourceToSave = 3;

    // A copy starts uninitialised, with no piles.
    template <typename V>
    void Fields(V& v) {
        v("worldLevelResources", worldLevelResources);
        v("resourceContainerTemplate", resourceContainerTemplate);
        v("rewardResourcePosition", rewardResourcePosition);
        v("rewardResourceSpawnArea", rewardResourceSpawnArea);
        v("removeResourceToSave", removeResourceToSave, Platform::AtLeast(1));
    }

    // Called by the loading routine after the buildings manager and before the workers. A world
    // level below the tower's (the world file's write lost to a kill) is raised to the tower's.
    void Init(WorldTower& wordTower, WorldDataHandler* worldDataHandler);
    // The same with only the tower's level-up event (it passes the new tower level).
    void Init(Platform::Event<int>& onUpgradeTower, WorldDataHandler* worldDataHandler);

    // A free unit (laid out in a level or in a landed pile) claimed by a worker, with its type.
    Platform::Event<::ResourceType> OnFreeResourceClaimed;

    // Finds and claims the nearest free unit; None means any type.
    BaseResource* GetNearestBaseResource(const Platform::Transform& currentPoint, ::ResourceType resourceType);
    // Finds and assigns the nearest source; None means any type.
    BaseContiniouslyResource* GetNearestContiniousResource(const Platform::Transform& currentPoint,
                                                           ::ResourceType resourceType);

    // A pile of 50 units of the type (a resource pack from the shop).
    void CreateResourceContainers(::ResourceType resourceType);
    void CreateResourceContainers(const std::vector<ResourceCapacity>& resourceCapacities);

    // The landed piles that can still give units.
    const std::vector<Platform::Ref<ResourceContainer>>& CurrentResourceContainers() const {
        return _currentResourceContainers;
    }

private:
    std::vector<Platform::Ref<WorldLevelResources>> _activeResourceLevel() const;
    std::vector<Platform::Ref<BaseResource>> _rewardedResources();
    // The units the world record keeps: those of the landed piles, then those still in the air.
    std::vector<Platform::Ref<BaseResource>> _savedResources();
    void InitializeResourceContainers(std::vector<ResourceCapacity> resourcesCount);
    void CreateRewardedResource(const std::vector<ResourceCapacity>& resourcesCount, bool needCheck);
    void CheckRewardBoxCount(ResourceContainer& groundedContainer);
    void SetResourceContainerAsMain(ResourceContainer& resourceContainer);
    const std::vector<Platform::Ref<ResourceContainer>>& CheckAndGetIAPContainers();
    void UpdateWorldResourceAwailable();
    void UpgradeWorldResource(int newTowerLevel);
    void SaveData();

    Morlun::GameData::Loader::WorldData* Record() const;

    WorldDataHandler* _worldDataHandler = nullptr;
    std::shared_ptr<Morlun::GameData::Loader::WorldData> _fallbackRecord;
    std::vector<Platform::Ref<ResourceContainer>> _currentResourceContainers;
    std::vector<Platform::Ref<ResourceContainer>> _flyingResourceContainers;
    int _currentStep = 0;
};
