#pragma once

#include "game/people/PeopleController.hpp"
#include "game/people/upgrades/PeoplesUpgradeManager.hpp"
#include "game/persistence/GameDataHandler.hpp"
#include "game/persistence/SaveRecords.hpp"
#include "game/types/MoveTargetPoint.hpp"
#include "platform/core/Event.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Fields.hpp"
#include "platform/scene/Ref.hpp"

#include <memory>
#include <vector>

namespace Platform {
class SceneNode;
}

class BaseBuilding;
class BuildingsManager;
class GameResourceManager;
class PeoplesUpgradeCostList;
class WorldTower;

// Owns the tribe: the regular workers (their list order is their index in the workers file and
// the order in which they join) and the reward worker. Every active worker gets the same build
// order and they share the work through bookings; a worker without orders idles (fills storages,
// rests by the fire). One more worker may join with each tower level, after the player's tap.
//
// Scene settings: "peoples" (PeopleController references), "rewardPeople", "upgradeCostList"
// (the price list file, relative to the scene file).
class PeoplesManager final : public Platform::ComponentBase<PeoplesManager> {
public:
    using PeoplesDataHandler = Morlun::GameData::Loader::GameDataHandler<Morlun::GameData::Loader::AllPeoplesData>;
    using InstructionPtr = PeopleController::InstructionPtr;

    std::vector<Platform::Ref<PeopleController>> peoples;
    Platform::Ref<PeopleController> rewardPeople;
    std::shared_ptr<const PeoplesUpgradeCostList> upgradeCostList;

    // When every active worker sits by the fire.
    Platform::Event<> OnHaventWorks;
    // When the reward worker is back at its start position.
    Platform::Event<> OnRewardPeopleIsReady;

    struct CostListFileFormat {
        static void Read(const Platform::SceneNode& node, std::shared_ptr<const PeoplesUpgradeCostList>& out);
    };

    template <typename V>
    void Fields(V& v) {
        v("peoples", peoples);
        v("rewardPeople", rewardPeople);
        v("upgradeCostList", upgradeCostList, CostListFileFormat());
    }

    ~PeoplesManager() override;

    void Init(WorldTower& worldTower, PeoplesDataHandler* peoplesDataHandler, GameResourceManager* gameResources,
              BuildingsManager* buildingsManager);

    void Build(BaseBuilding& building);
    void SetNewPeopleAwailable(int worldLevel);
    void ActivateRewardPeople(float duration);
    void DeactivateRewardPeople();
    bool IsBuildProccess() const;

    PeoplesUpgradeManager* UpgradeManager() const { return _upgradeManager.get(); }
    // The regular workers whose IsActive holds, in list order, with an active reward worker first.
    std::vector<PeopleController*> GetActivePeoples() const;

    InstructionPtr CreateBuildingInstruction(BaseBuilding& building);
    InstructionPtr CreateIdleBehaviourInstruction();
    InstructionPtr CreateActivateOrcBehaviourInstruction();

private:
    Morlun::Types::MoveTargetPoint GetStartPosition();
    InstructionPtr GetStartedInstruction();
    void CheckHaventWorks();

    std::unique_ptr<PeoplesUpgradeManager> _upgradeManager;
    PeoplesDataHandler* _peoplesDataHandler = nullptr;
    Platform::Ref<GameResourceManager> _gameResources;
    Platform::Ref<BuildingsManager> _buildingManager;
    Platform::Ref<BaseBuilding> _lastBuilding;
    Platform::Ref<WorldTower> _worldTower;
    Platform::Event<int>::Handle _towerSubscription;
};
