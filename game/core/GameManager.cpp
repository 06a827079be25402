#include "game/core/GameManager.hpp"

#include "game/buildings/BuildingsManager.hpp"
#include "game/buildings/UpgradeWork.hpp"
#include "game/buildings/WorldTower.hpp"
#include "game/core/CameraController.hpp"
#include "game/people/PeoplesManager.hpp"
#include "game/people/upgrades/PeopleUpgradeType.hpp"
#include "game/people/upgrades/UpgradeLevelParamsHandler.hpp"
#include "game/persistence/DataLoader.hpp"
#include "game/resources/world/GameResourceManager.hpp"
#include "game/ui/SaveErrorPanel.hpp"
#include "platform/core/Log.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/tween/Tween.hpp"

int GameManagerState::CommonBuildingsLevel() {
    if (!CommonBuildingsLevelSource) {
        Platform::Log::Error("CommonBuildingsLevel read before the buildings manager was initialised");
        return 0;
    }
    return CommonBuildingsLevelSource();
}

void GameManager::Awake() {
    GameManagerState::IsTest = test;
    // Analytics, advertising and purchases start here (before and after the loading routine)
    // once they exist; none of them needs the save files.
    Platform::Tween::SetTweensCapacity(1000, 600);
    StartCoroutine(LoadCorr());
}

void GameManager::OnDestroy() {
    GameManagerState::CommonBuildingsLevelSource = nullptr;
}

Platform::Routine GameManager::LoadCorr() {
    using Morlun::GameData::Loader::DataLoader;
    co_await Platform::WaitUntil([] { return DataLoader::Loaded() || DataLoader::Failure().has_value(); });
    if (!DataLoader::Loaded()) {
        // Not an endless wait over a half-started world: the player sees what is wrong and
        // chooses. The panel goes once the files have loaded.
        Game::UI::SaveErrorPanel::Show();
        co_await DataLoader::WaitForLoaded();
    }
    // The core fragment is shared by scenes with and without buildings, so the reference may be
    // left out there; the scene's own manager is then used.
    if (!buildingsManager) buildingsManager = Platform::Engine::Current().FindObjectOfType<BuildingsManager>();
    if (BuildingsManager* buildings = buildingsManager.Get()) {
        buildings->Init(Morlun::GameData::Loader::DataLoader::BuildingsDataHandler());
        Platform::Ref<BuildingsManager> source = buildingsManager;
        GameManagerState::CommonBuildingsLevelSource = [source] { return source ? source->CommonBuildingsLevel() : 0; };
    }
    if (!gameResources) gameResources = Platform::Engine::Current().FindObjectOfType<GameResourceManager>();
    if (!peoplesManager) peoplesManager = Platform::Engine::Current().FindObjectOfType<PeoplesManager>();
    ::WorldTower* tower = buildingsManager ? buildingsManager->WorldTower() : nullptr;
    // Scenes without a world (the demo scenes) have none of these managers.
    if (!tower && (gameResources || peoplesManager))
        Platform::Log::Error("GameManager: no tower, so the world and the tribe stay as the scene placed them");
    if (GameResourceManager* resources = gameResources.Get())
        if (tower) resources->Init(*tower, Morlun::GameData::Loader::DataLoader::WorldDataHandler());
    if (PeoplesManager* peoples = peoplesManager.Get())
        if (tower)
            peoples->Init(*tower, Morlun::GameData::Loader::DataLoader::PeoplesDataHandler(), gameResources.Get(),
                          buildingsManager.Get());
    // The main canvas is initialised here once it exists.
    if (!cameraController) cameraController = Platform::Engine::Current().FindObjectOfType<CameraController>();
    if (CameraController* camera = cameraController.Get())
        if (tower) camera->Init(*tower);

    Platform::Ref<GameManager> self(this);
    if (PeoplesManager* peoples = peoplesManager.Get())
        if (PeoplesUpgradeManager* upgrades = peoples->UpgradeManager())
            upgrades->OnUpgrade.Add([self](const UpgradeLevelParamsHandler& upgraded) {
                if (self) self->PeopleUpgrade(upgraded);
            });
    if (BuildingsManager* buildings = buildingsManager.Get()) {
        buildings->OnBuildCommand.Add([self](BaseBuilding& building) {
            if (self) self->BuildCommand(building);
        });
        buildings->OnBuildComplete.Add([self](BuildingHandler& handler) {
            if (self) self->BuildComplete(handler);
        });
    }
    // The developer menu is initialised last, once it exists.
    _initialized = true;
}

void GameManager::BuildCommand(BaseBuilding& building) {
    if (peoplesManager) peoplesManager->Build(building);
}

void GameManager::BuildComplete(BuildingHandler& completedBuildingHandler) {
    BaseBuilding* building = completedBuildingHandler.Building();
    if (!building || dynamic_cast<UpgradeWork*>(building)) return;
    SendEvent("Build_" + completedBuildingHandler.BuildingName(), building->BuildingLevel());
}

void GameManager::PeopleUpgrade(const UpgradeLevelParamsHandler& upgradedParameter) {
    SendEvent(std::string("Upgrade_") + PeopleUpgradeTypeName(upgradedParameter.UpgradeType()),
              upgradedParameter.LevelValue());
}

void GameManager::SendEvent(const std::string& parameter, int level) {
    _analytics->SendProgress(level, parameter, true);
    if (!_tutorial->IsComplete())
        _analytics->SendTutorialProgress(_tutorial->CurrentStepName(), _tutorial->CurrentStep());
    _interstitials->TryShowInterstitials();
}

void GameManager::SetProgressServices(std::shared_ptr<GameProgress::Analytics> analytics,
                                      std::shared_ptr<GameProgress::Tutorial> tutorial,
                                      std::shared_ptr<GameProgress::Interstitials> interstitials) {
    if (analytics) _analytics = std::move(analytics);
    if (tutorial) _tutorial = std::move(tutorial);
    if (interstitials) _interstitials = std::move(interstitials);
}
