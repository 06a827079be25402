#include "game/core/RegisterGameComponents.hpp"

#include "game/audio/AudioLink.hpp"
#include "game/audio/SoundController.hpp"
#include "game/audio/TapticController.hpp"
#include "game/buildings/BuildingsManager.hpp"
#include "game/buildings/BuildingVisualStage.hpp"
#include "game/buildings/Camp.hpp"
#include "game/buildings/FoodStorage.hpp"
#include "game/buildings/GroundBlock.hpp"
#include "game/buildings/OreStorage.hpp"
#include "game/buildings/PlaceHolder.hpp"
#include "game/buildings/ResourcePosition.hpp"
#include "game/buildings/RockStorage.hpp"
#include "game/buildings/StorageStage.hpp"
#include "game/buildings/TableBuildingProccess.hpp"
#include "game/buildings/TableProccessResourceHandler.hpp"
#include "game/buildings/TowerStage.hpp"
#include "game/buildings/UpgradeWork.hpp"
#include "game/buildings/WoodStorage.hpp"
#include "game/buildings/Workbench.hpp"
#include "game/buildings/WorkbenchStage.hpp"
#include "game/buildings/WorldTower.hpp"
#include "game/core/GameManager.hpp"
#include "game/monetization/AdsController.hpp"
#include "game/monetization/AnalyticsTimerService.hpp"
#include "game/monetization/AttributionEventSender.hpp"
#include "game/monetization/IAPManager.hpp"
#include "game/monetization/SocialSdkManager.hpp"
#include "game/persistence/DataLoader.hpp"
#include "game/resources/BaseResource.hpp"
#include "game/resources/ResourceContainer.hpp"
#include "game/resources/ResourceStackDemo.hpp"
#include "game/resources/RewardResourceInfoTable.hpp"
#include "game/resources/world/BerriesTreeController.hpp"
#include "game/resources/world/BigRock.hpp"
#include "game/resources/world/GameResourceManager.hpp"
#include "game/resources/world/OreResource.hpp"
#include "game/resources/world/SeaResource.hpp"
#include "game/resources/world/TreeController.hpp"
#include "game/resources/world/WorldLevelResources.hpp"
#include "game/types/FixOnWordPosition.hpp"
#include "game/types/LookAtCamera.hpp"
#include "game/types/RandomPositionGetterObject.hpp"
#include "platform/scene/SceneFile.hpp"
// Reading a reference needs its target type complete: the components above hold these.
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

void RegisterGameComponents() {
    using Platform::ComponentRegistry;
    // types
    ComponentRegistry::Register<Morlun::Types::LookAtCamera>("LookAtCamera");
    ComponentRegistry::Register<Morlun::Types::RandomPositionGetterObject>("RandomPositionGetterObject");
    ComponentRegistry::Register<Morlun::Types::FixOnWordPosition>("FixOnWordPosition");
    // persistence, audio
    ComponentRegistry::Register<Morlun::GameData::Loader::DataLoader>("DataLoader");
    ComponentRegistry::Register<Game::Audio::AudioLink>("AudioLink");
    ComponentRegistry::Register<Game::Audio::SoundController>("SoundController");
    ComponentRegistry::Register<Game::TapticControl::TapticController>("TapticController");
    // resources
    ComponentRegistry::Register<BaseResource>("BaseResource");
    ComponentRegistry::Register<ResourceContainer>("ResourceContainer");
    ComponentRegistry::Register<RewardResourceInfoTable>("RewardResourceInfoTable");
    ComponentRegistry::Register<ResourceStackDemo>("ResourceStackDemo");
    // buildings
    ComponentRegistry::Register<ResourcePosition>("ResourcePosition");
    ComponentRegistry::Register<WoodStorage>("WoodStorage");
    ComponentRegistry::Register<RockStorage>("RockStorage");
    ComponentRegistry::Register<OreStorage>("OreStorage");
    ComponentRegistry::Register<FoodStorage>("FoodStorage");
    ComponentRegistry::Register<StorageStage>("StorageStage");
    ComponentRegistry::Register<BuildingVisualStage>("BuildingVisualStage");
    ComponentRegistry::Register<GroundBlock>("GroundBlock");
    ComponentRegistry::Register<TableBuildingProccess>("TableBuildingProccess");
    ComponentRegistry::Register<TableProccessResourceHandler>("TableProccessResourceHandler");
    ComponentRegistry::Register<BuildingsManager>("BuildingsManager");
    ComponentRegistry::Register<Camp>("Camp");
    ComponentRegistry::Register<WorldTower>("WorldTower");
    ComponentRegistry::Register<TowerStage>("TowerStage");
    ComponentRegistry::Register<Workbench>("Workbench");
    ComponentRegistry::Register<WorkbenchStage>("WorkbenchStage");
    ComponentRegistry::Register<PlaceHolder>("PlaceHolder");
    ComponentRegistry::Register<UpgradeWork>("UpgradeWork");
    // world
    ComponentRegistry::Register<TreeController>("TreeController");
    ComponentRegistry::Register<OreResource>("OreResource");
    ComponentRegistry::Register<BigRock>("BigRock");
    ComponentRegistry::Register<SeaResource>("SeaResource");
    ComponentRegistry::Register<BerriesTreeController>("BerriesTreeController");
    ComponentRegistry::Register<WorldLevelResources>("WorldLevelResources");
    ComponentRegistry::Register<GameResourceManager>("GameResourceManager");
    // monetization
    ComponentRegistry::Register<Morlun::Analytics::AnalyticsTimerService>("AnalyticsTimerService");
    ComponentRegistry::Register<Morlun::Analytics::AttributionEventSender>("AttributionEventSender");
    ComponentRegistry::Register<SocialSdkManager>("SocialSdkManager");
    ComponentRegistry::Register<Morlun::Monetizate::GameInterstitials>("GameInterstitials");
    ComponentRegistry::Register<Morlun::Monetizate::GameReward>("GameReward");
    ComponentRegistry::Register<Morlun::Monetizate::Banner>("Banner");
    ComponentRegistry::Register<AdsController>("AdsController");
    ComponentRegistry::Register<IAPManager>("IAPManager");
    // core
    ComponentRegistry::Register<GameManager>("GameManager");
}
