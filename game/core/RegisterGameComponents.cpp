/*
 * Binds the game's scene component types to the strings by which scene files name them, through
 * one ComponentRegistry::Register call per type. The long include list belongs to that work:
 * Register is a template over the concrete type, and the components' scene fields point at further
 * types, so full definitions have to be visible here even where a component's own header merely
 * forward-declares them. The names have to be registered before a scene that uses them is read.
 * Supporting a new component takes its include and its own Register line.
 */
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
#include "game/core/CameraController.hpp"
#include "game/core/CheatController.hpp"
#include "game/core/FXController.hpp"
#include "game/core/GameManager.hpp"
#include "game/metagame/AirdropController.hpp"
#include "game/metagame/AirplaneReward.hpp"
#include "game/metagame/CowReward.hpp"
#include "game/metagame/GameRewardController.hpp"
#include "game/metagame/PlayerMoneyController.hpp"
#include "game/metagame/PlayerMoneyVisual.hpp"
#include "game/metagame/ResourceShop.hpp"
#include "game/metagame/RewardTimerButton.hpp"
#include "game/monetization/AdsController.hpp"
#include "game/monetization/AnalyticsTimerService.hpp"
#include "game/monetization/AttributionEventSender.hpp"
#include "game/monetization/IAPManager.hpp"
#include "game/monetization/SocialSdkManager.hpp"
#include "game/people/module/AnimationEventListener.hpp"
#include "game/people/module/PathfindingMoveModule.hpp"
#include "game/people/module/SkinRenderer.hpp"
#include "game/people/module/SoundModule.hpp"
#include "game/people/module/ToolController.hpp"
#include "game/people/module/TouchModule.hpp"
#include "game/people/module/VisualModule.hpp"
#include "game/people/PeopleController.hpp"
#include "game/people/PeoplesManager.hpp"
#include "game/persistence/DataLoader.hpp"
#include "game/resources/BaseResource.hpp"
#include "game/resources/ResourceContainer.hpp"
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
#include "game/ui/AwaitingPeopleMarker.hpp"
#include "game/ui/AwayProgress.hpp"
#include "game/ui/BackupListUI.hpp"
#include "game/ui/BuildingListScreenUI.hpp"
#include "game/ui/GameTutorial.hpp"
#include "game/ui/GlobalCanvasController.hpp"
#include "game/ui/LevelCelebration.hpp"
#include "game/ui/NextBuildHint.hpp"
#include "game/ui/ScreenMessageController.hpp"
#include "game/ui/SettingController.hpp"
#include "game/ui/StoragedResourcesControllerUI.hpp"
#include "game/ui/TutorialHighlight.hpp"
#include "game/ui/UpgradesListScreenUI.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/path/AvoidanceController.hpp"
#include "platform/path/CapsuleMover.hpp"
#include "platform/path/PathGrid.hpp"
#include "platform/path/PathRequester.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/scene/SceneFile.hpp"
// Reading a reference needs its target type complete: the components above hold these.
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/UIAnimation.hpp"

// Works as one flat list with no conditions and no results to check. The type argument is verified
// by the compiler, the string is not: a misspelt or swapped name still builds, and the mismatch
// can show up only once a scene asks for it. When a line is copied for a new component, change
// both halves.
void RegisterGameComponents() {
    using Platform::ComponentRegistry;
    // types
    ComponentRegistry::Register<Morlun::Types::LookAtCamera>("LookAtCamera");
    // The string is the bare class name without its namespace, so
    // Morlun::Types::RandomPositionGetterObject is written in a scene as
    // RandomPositionGetterObject. Two classes that differ only by namespace would therefore need
    // distinct strings.
    ComponentRegistry::Register<Morlun::Types::RandomPositionGetterObject>("RandomPositionGetterObject");
    // The spelling, Word included, is the key a scene uses. The compiler follows up a renamed
    // class, but altering the string also means altering the scenes that contain it.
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
    // GameManager has a scene field buildingsManager that refers to this type. The field key
    // starts in lower case, while the component name registered here starts with a capital; the
    // two are different strings with different jobs.
    ComponentRegistry::Register<BuildingsManager>("BuildingsManager");
    ComponentRegistry::Register<Camp>("Camp");
    // AirplaneReward is handed the tower as an argument of Init instead of through a scene field,
    // and holds its flights back until the tower's BuildingLevel is above 0.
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
    // people
    ComponentRegistry::Register<PeopleController>("PeopleController");
    ComponentRegistry::Register<PeoplesManager>("PeoplesManager");
    // The seven module types from here on share the namespace Game::People::Module, and their
    // strings drop it. General names such as ToolController or SkinRenderer are thus taken for the
    // whole registry, not just for people.
    ComponentRegistry::Register<Game::People::Module::VisualModule>("VisualModule");
    ComponentRegistry::Register<Game::People::Module::SoundModule>("SoundModule");
    ComponentRegistry::Register<Game::People::Module::ToolController>("ToolController");
    ComponentRegistry::Register<Game::People::Module::TouchModule>("TouchModule");
    ComponentRegistry::Register<Game::People::Module::AnimationEventListener>("AnimationEventListener");
    ComponentRegistry::Register<Game::People::Module::SkinRenderer>("SkinRenderer");
    ComponentRegistry::Register<Game::People::Module::PathfindingMoveModule>("PathfindingMoveModule");
    // ui
    ComponentRegistry::Register<Morlun::Screen::ScreenMessageController>("ScreenMessageController");
    // ShopResourceCost and ShopComponent arrive through includes named after other classes; no
    // include in the list above bears their names. Before removing an include that seems to have
    // no Register line of its own, check whether it supplies a type registered here.
    ComponentRegistry::Register<Game::UI::Screen::ShopResourceCost>("ShopResourceCost");
    ComponentRegistry::Register<Game::UI::Screen::ShopComponent>("ShopComponent");
    ComponentRegistry::Register<Game::UI::Screen::BuildingListScreenUI>("BuildingListScreenUI");
    ComponentRegistry::Register<Game::UI::Screen::UpgradeComponent>("UpgradeComponent");
    ComponentRegistry::Register<Game::UI::Screen::UpgradesListScreenUI>("UpgradesListScreenUI");
    ComponentRegistry::Register<Game::UI::Control::StoragedResourceUIHandler>("StoragedResourceUIHandler");
    ComponentRegistry::Register<Game::UI::Control::StoragedResourcesControllerUI>("StoragedResourcesControllerUI");
    ComponentRegistry::Register<Game::UI::Control::Setting::SettingController>("SettingController");
    ComponentRegistry::Register<Game::UI::Control::Setting::BackupListUI>("BackupListUI");
    ComponentRegistry::Register<Game::UI::UIElements::Buttons::Pellik_CheckBox>("Pellik_CheckBox");
    ComponentRegistry::Register<Game::UI::GlobalCanvasController>("GlobalCanvasController");
    ComponentRegistry::Register<Game::UI::AwayProgress>("AwayProgress");
    ComponentRegistry::Register<Game::UI::StartScreenUI>("StartScreenUI");
    ComponentRegistry::Register<Game::UI::GameTutorial>("GameTutorial");
    ComponentRegistry::Register<Game::UI::NextBuildHint>("NextBuildHint");
    ComponentRegistry::Register<Game::UI::TutorialHighlight>("TutorialHighlight");
    ComponentRegistry::Register<Game::UI::AwaitingPeopleMarker>("AwaitingPeopleMarker");
    ComponentRegistry::Register<Game::UI::LevelCelebration>("LevelCelebration");
    // monetization
    ComponentRegistry::Register<Morlun::Analytics::AnalyticsTimerService>("AnalyticsTimerService");
    // The type behind GameManager's analytics field. GameProgress::Analytics is something else: a
    // plain service interface that GameManager holds by shared_ptr, with no scene fields, so it
    // has no name here.
    ComponentRegistry::Register<Morlun::Analytics::AttributionEventSender>("AttributionEventSender");
    ComponentRegistry::Register<SocialSdkManager>("SocialSdkManager");
    ComponentRegistry::Register<Morlun::Monetizate::GameInterstitials>("GameInterstitials");
    // Not to be confused with GameRewardController, registered further down: the two strings stand
    // for two different types, and swapping them would still compile.
    ComponentRegistry::Register<Morlun::Monetizate::GameReward>("GameReward");
    ComponentRegistry::Register<Morlun::Monetizate::Banner>("Banner");
    ComponentRegistry::Register<AdsController>("AdsController");
    ComponentRegistry::Register<IAPManager>("IAPManager");
    // rewards
    ComponentRegistry::Register<RewardTimerButton>("RewardTimerButton");
    // A scene entry under this name has to supply startPoint and endPoint, which the class marks
    // as Required; delay must not be negative and speed must be positive. The fields of
    // Platform::TapHandler are visited first, since its Fields call leads the class's own.
    ComponentRegistry::Register<AirplaneReward>("AirplaneReward");
    ComponentRegistry::Register<CowReward>("CowReward");
    ComponentRegistry::Register<GameRewardController>("GameRewardController");
    // metagame
    ComponentRegistry::Register<Game::Metagame::PlayerMoneyController>("PlayerMoneyController");
    ComponentRegistry::Register<Game::Metagame::PlayerMoneyVisual>("PlayerMoneyVisual");
    // The panel's ResourceButton entries need no line here: they are plain structs read through
    // the resourceButtons field, not components. Its references to Button, Text and UIAnimation
    // are among those the platform/ui includes above complete, as AirdropController.hpp only
    // forward-declares these classes.
    ComponentRegistry::Register<AirdropController>("AirdropController");
    ComponentRegistry::Register<ResourceShop>("ResourceShop");
    // core
    ComponentRegistry::Register<GameManager>("GameManager");
    ComponentRegistry::Register<CameraController>("CameraController");
    ComponentRegistry::Register<CheatController>("CheatController");
    // Registered apart from CheatController because a scene names each component type separately;
    // its definition comes in through an include with a different name.
    ComponentRegistry::Register<CheatMenuButton>("CheatMenuButton");
    ComponentRegistry::Register<FXController>("FXController");
}
