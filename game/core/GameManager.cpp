#include "game/core/GameManager.hpp"

#include "game/buildings/BuildingHandler.hpp"
#include "game/buildings/BuildingsManager.hpp"
#include "game/buildings/UpgradeWork.hpp"
#include "game/buildings/WorldTower.hpp"
#include "game/monetization/AdsController.hpp"
#include "game/monetization/AttributionEventSender.hpp"
#include "game/monetization/IAPManager.hpp"
#include "game/persistence/DataLoader.hpp"
#include "game/resources/world/GameResourceManager.hpp"
#include "game/ui/GlobalCanvasController.hpp"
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
    // Analytics first: everything after it may report events. None of the services needs the
    // save files.
    if (Morlun::Analytics::AttributionEventSender* sender = analytics.Get()) sender->Init();
    Platform::Tween::SetTweensCapacity(1000, 600);
    StartCoroutine(LoadCorr());
    if (AdsController* ads = adsController.Get()) ads->Init(analytics.Get());
    if (IAPManager* iap = iAPManager.Get()) iap->Init(analytics.Get(), adsController.Get());
}

void GameManager::SendEvent(const std::string& parameter, int level) {
    if (Morlun::Analytics::AttributionEventSender* sender = analytics.Get())
        sender->SendProgress(level, parameter, true);
    // The tutorial's step event joins here once the tutorial exists.
    if (AdsController* ads = adsController.Get()) ads->TryShowInterstitials();
}

void GameManager::BuildComplete(BuildingHandler& completedBuildingHandler) {
    BaseBuilding* building = completedBuildingHandler.Building();
    // Upgrade buildings are reported by the upgrade manager instead.
    if (!building || dynamic_cast<UpgradeWork*>(building)) return;
    SendEvent("Build_" + completedBuildingHandler.BuildingName(), building->BuildingLevel());
}

void GameManager::OnDestroy() {
    if (BuildingsManager* buildings = buildingsManager.Get())
        buildings->OnBuildComplete.Remove(this, &GameManager::BuildComplete);
    GameManagerState::CommonBuildingsLevelSource = nullptr;
}

Platform::Routine GameManager::LoadCorr() {
    using Morlun::GameData::Loader::DataLoader;
    // Named awaiters: g++ 12 destroys one made inside the co_await expression twice.
    Platform::WaitUntil loadedOrFailed([] { return DataLoader::Loaded() || DataLoader::Failure().has_value(); });
    co_await loadedOrFailed;
    if (!DataLoader::Loaded()) {
        // Not an endless wait over a half-started world: the player sees what is wrong and
        // chooses. The panel goes once the files have loaded.
        Game::UI::SaveErrorPanel::Show();
        Platform::WaitUntil loaded = DataLoader::WaitForLoaded();
        co_await loaded;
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
    if (GameResourceManager* resources = gameResources.Get()) {
        ::WorldTower* tower = buildingsManager ? buildingsManager->WorldTower() : nullptr;
        if (tower)
            resources->Init(*tower, Morlun::GameData::Loader::DataLoader::WorldDataHandler());
        else
            Platform::Log::Error("GameManager: no tower, so the world levels stay as the scene placed them");
    }
    if (!globalCanvasController)
        globalCanvasController = Platform::Engine::Current().FindObjectOfType<Game::UI::GlobalCanvasController>();
    if (Game::UI::GlobalCanvasController* canvas = globalCanvasController.Get(); canvas && buildingsManager) {
        // No workers manager yet, so no upgrade manager. The banner's height is read when the
        // canvas lays out its bottom controls, so a banner hidden later frees the room.
        Platform::Ref<AdsController> ads = adsController;
        canvas->Init(*buildingsManager, nullptr, [ads] { return ads ? ads->BannerHeight() : 0.0f; });
    }
    if (BuildingsManager* buildings = buildingsManager.Get())
        buildings->OnBuildComplete.Add(this, &GameManager::BuildComplete);
    // The managers are initialised here, in this order: the buildings manager (then the common
    // level's source is set), the resource manager with the tower, the workers manager, the main
    // canvas, the camera; then the upgrade, build-command and build-complete subscriptions.
    _initialized = true;
}
