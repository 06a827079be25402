#include "game/core/GameManager.hpp"

#include "game/buildings/BuildingHandler.hpp"
#include "game/buildings/BuildingsManager.hpp"
#include "game/buildings/UpgradeWork.hpp"
#include "game/buildings/WorldTower.hpp"
#include "game/core/CameraController.hpp"
#include "game/core/CheatController.hpp"
#include "game/monetization/AdsController.hpp"
#include "game/monetization/AttributionEventSender.hpp"
#include "game/monetization/IAPManager.hpp"
#include "game/people/PeoplesManager.hpp"
#include "game/people/upgrades/PeopleUpgradeType.hpp"
#include "game/people/upgrades/UpgradeLevelParamsHandler.hpp"
#include "game/persistence/DataLoader.hpp"
#include "game/resources/world/GameResourceManager.hpp"
#include "game/ui/GameTutorial.hpp"
#include "game/ui/GlobalCanvasController.hpp"
#include "game/ui/RecordResetPanel.hpp"
#include "game/ui/SaveErrorPanel.hpp"
#include "platform/core/Log.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/tween/Tween.hpp"

namespace {

// The scene's analytics sender and ads controller behind the progress interfaces; either may be
// missing from a scene (the demo scenes), and then nothing is sent.
class SceneAnalytics final : public GameProgress::Analytics {
public:
    explicit SceneAnalytics(Platform::Ref<Morlun::Analytics::AttributionEventSender> sender)
        : _sender(std::move(sender)) {}
    void SendProgress(int level, const std::string& parameter, bool win) override {
        if (auto* sender = _sender.Get()) sender->SendProgress(level, parameter, win);
    }
    void SendTutorialProgress(const std::string& stepName, int step) override {
        if (auto* sender = _sender.Get()) sender->SendTutorialProgress(stepName, step);
    }

private:
    Platform::Ref<Morlun::Analytics::AttributionEventSender> _sender;
};

// The main canvas's tutorial, read when progress is reported; a scene without one counts it as
// complete, so no tutorial event is sent there.
class SceneTutorial final : public GameProgress::Tutorial {
public:
    explicit SceneTutorial(Platform::Ref<GameManager> manager) : _manager(std::move(manager)) {}
    bool IsComplete() const override {
        const Game::UI::GameTutorial* tutorial = Get();
        return !tutorial || tutorial->IsComplete();
    }
    std::string CurrentStepName() const override {
        const Game::UI::GameTutorial* tutorial = Get();
        return tutorial ? tutorial->CurrentStepName() : std::string();
    }
    int CurrentStep() const override {
        const Game::UI::GameTutorial* tutorial = Get();
        return tutorial ? tutorial->CurrentStep() : 0;
    }

private:
    const Game::UI::GameTutorial* Get() const {
        const GameManager* manager = _manager.Get();
        const Game::UI::GlobalCanvasController* canvas = manager ? manager->mainCanvas.Get() : nullptr;
        return canvas ? canvas->TutorialController() : nullptr;
    }
    Platform::Ref<GameManager> _manager;
};

class SceneInterstitials final : public GameProgress::Interstitials {
public:
    explicit SceneInterstitials(Platform::Ref<AdsController> ads) : _ads(std::move(ads)) {}
    void TryShowInterstitials() override {
        if (AdsController* ads = _ads.Get()) ads->TryShowInterstitials();
    }

private:
    Platform::Ref<AdsController> _ads;
};

}  // namespace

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
    _analytics = std::make_shared<SceneAnalytics>(analytics);
    _tutorial = std::make_shared<SceneTutorial>(Platform::Ref<GameManager>(this));
    _interstitials = std::make_shared<SceneInterstitials>(adsController);
    Platform::Tween::SetTweensCapacity(1000, 600);
    StartCoroutine(LoadCorr());
    if (AdsController* ads = adsController.Get()) ads->Init(analytics.Get());
    if (IAPManager* iap = iAPManager.Get()) {
        // A purchase the store delivers again at start (one not finished last time) goes to the
        // airdrops and the ad switches, which exist once the game has loaded.
        iap->HoldPurchasesUntilLoaded();
        iap->Init(analytics.Get(), adsController.Get());
    }
}

void GameManager::OnDestroy() {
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
    // The managers are initialised in this order: the buildings manager (then the common level's
    // source is set), the resource manager with the tower, the workers manager, the main canvas,
    // the camera; then the upgrade, build-command and build-complete subscriptions. Events are
    // raised in subscription order, so the tower's level-up reaches the world, then the tribe,
    // then the camera.
    //
    // The core fragment is shared by scenes with and without buildings, so the references may be
    // left out there; the scene's own managers are then used.
    if (!buildingsManager) buildingsManager = Platform::Engine::Current().FindObjectOfType<BuildingsManager>();
    if (BuildingsManager* buildings = buildingsManager.Get()) {
        buildings->Init(Morlun::GameData::Loader::DataLoader::BuildingsDataHandler());
        Platform::Ref<BuildingsManager> source = buildingsManager;
        GameManagerState::CommonBuildingsLevelSource = [source] { return source ? source->CommonBuildingsLevel() : 0; };
        StartupStep("buildings manager");
    }
    if (!gameResources) gameResources = Platform::Engine::Current().FindObjectOfType<GameResourceManager>();
    if (!peoplesManager) peoplesManager = Platform::Engine::Current().FindObjectOfType<PeoplesManager>();
    ::WorldTower* tower = buildingsManager ? buildingsManager->WorldTower() : nullptr;
    // Scenes without a world (the demo scenes) have none of these managers.
    if (!tower && (gameResources || peoplesManager))
        Platform::Log::Error("GameManager: no tower, so the world and the tribe stay as the scene placed them");
    if (GameResourceManager* resources = gameResources.Get(); resources && tower) {
        resources->Init(*tower, Morlun::GameData::Loader::DataLoader::WorldDataHandler());
        StartupStep("resource manager");
    }
    if (PeoplesManager* peoples = peoplesManager.Get(); peoples && tower) {
        peoples->Init(*tower, Morlun::GameData::Loader::DataLoader::PeoplesDataHandler(), gameResources.Get(),
                      buildingsManager.Get());
        StartupStep("workers manager");
    }
    if (!mainCanvas) mainCanvas = Platform::Engine::Current().FindObjectOfType<Game::UI::GlobalCanvasController>();
    if (Game::UI::GlobalCanvasController* canvas = mainCanvas.Get(); canvas && buildingsManager) {
        PeoplesUpgradeManager* upgrades = peoplesManager ? peoplesManager->UpgradeManager() : nullptr;
        // The banner's height is read whenever the canvas lays out its bottom controls, so a
        // banner hidden later frees the room.
        Platform::Ref<AdsController> ads = adsController;
        canvas->Init(*buildingsManager, upgrades, [ads] { return ads ? ads->BannerHeight() : 0.0f; });
        canvas->InitRewardController(tower, peoplesManager.Get(), gameResources.Get(), adsController.Get(),
                                     iAPManager.Get());
        StartupStep("main canvas");
    }
    if (!cameraController) cameraController = Platform::Engine::Current().FindObjectOfType<CameraController>();
    if (CameraController* camera = cameraController.Get(); camera && tower) {
        camera->Init(*tower);
        StartupStep("camera");
    }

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
    StartupStep("subscriptions");
    if (!cheatController) cheatController = Platform::Engine::Current().FindObjectOfType<CheatController>();
    if (CheatController* cheats = cheatController.Get()) {
        cheats->Init();
        StartupStep("developer menu");
    }
    // A record started again is told once, where someone sees it; the log line has been written.
    std::vector<Morlun::GameData::Loader::RecordResetNote> resets = Morlun::GameData::Loader::RecordReset::TakeNotes();
    if (!resets.empty() && Platform::Engine::Current().FramesShown()) Game::UI::RecordResetPanel::Show(resets);
    _initialized = true;
    if (IAPManager* iap = iAPManager.Get()) iap->GameLoaded();
}

// One information line per start-up step, so the order can be read from the log.
void GameManager::StartupStep(const char* step) {
    Platform::Log::Info(std::string("GameManager: initialised ") + step);
}

void GameManager::BuildCommand(BaseBuilding& building) {
    if (peoplesManager) peoplesManager->Build(building);
}

void GameManager::BuildComplete(BuildingHandler& completedBuildingHandler) {
    BaseBuilding* building = completedBuildingHandler.Building();
    // Upgrade buildings are reported by the upgrade manager instead.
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

void GameManager::SetProgressServices(std::shared_ptr<GameProgress::Analytics> analyticsService,
                                      std::shared_ptr<GameProgress::Tutorial> tutorial,
                                      std::shared_ptr<GameProgress::Interstitials> interstitials) {
    if (analyticsService) _analytics = std::move(analyticsService);
    if (tutorial) _tutorial = std::move(tutorial);
    if (interstitials) _interstitials = std::move(interstitials);
}
