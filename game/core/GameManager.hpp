#pragma once

#include "game/core/GameManagerState.hpp"
#include "game/core/ProgressServices.hpp"
#include "platform/routine/Routine.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"

#include <memory>
#include <string>

class AdsController;
class BaseBuilding;
class BuildingHandler;
class BuildingsManager;
class CameraController;
class CheatController;
class IAPManager;
class GameResourceManager;
class PeoplesManager;
class UpgradeLevelParamsHandler;
namespace Game::UI {
class GlobalCanvasController;
}
namespace Morlun::Analytics {
class AttributionEventSender;
}

// The entry component of the game scene: starts what needs no save data as soon as it wakes,
// then its loading routine waits for the save files and initialises the managers in their fixed
// order (each later one relies on the earlier ones). The managers are added here as they exist.
class GameManager final : public Platform::ComponentBase<GameManager> {
public:
    bool test = false;
    Platform::Ref<BuildingsManager> buildingsManager;
    Platform::Ref<GameResourceManager> gameResources;
    Platform::Ref<PeoplesManager> peoplesManager;
    Platform::Ref<CameraController> cameraController;
    Platform::Ref<Game::UI::GlobalCanvasController> mainCanvas;
    Platform::Ref<Morlun::Analytics::AttributionEventSender> analytics;
    Platform::Ref<AdsController> adsController;
    Platform::Ref<IAPManager> iAPManager;
    Platform::Ref<CheatController> cheatController;

    static bool IsTest() { return GameManagerState::IsTest; }
    static int CommonBuildingsLevel() { return GameManagerState::CommonBuildingsLevel(); }

    // True once the loading routine has initialised every manager.
    bool Initialized() const { return _initialized; }

    template <typename V>
    void Fields(V& v) {
        v("test", test);
        v("buildingsManager", buildingsManager);
        v("gameResources", gameResources);
        v("peoplesManager", peoplesManager);
        v("cameraController", cameraController);
        v("mainCanvas", mainCanvas);
        v("analytics", analytics);
        v("adsController", adsController);
        v("iAPManager", iAPManager);
        v("cheatController", cheatController);
    }
    void Awake() override;
    void OnDestroy() override;

    // The relay of the player's build command to the workers.
    void BuildCommand(BaseBuilding& building);
    // A completed level: a progress event, unless the building is an upgrade building (its
    // upgrade reports itself).
    void BuildComplete(BuildingHandler& completedBuildingHandler);
    void PeopleUpgrade(const UpgradeLevelParamsHandler& upgradedParameter);
    // The common reaction to progress: analytics, the tutorial's step while it runs, an
    // interstitial opportunity.
    void SendEvent(const std::string& parameter, int level);

    // The services that hear of progress (by default the scene's analytics sender, the main
    // canvas's tutorial and the ads controller); tests put observers in their place.
    void SetProgressServices(std::shared_ptr<GameProgress::Analytics> analyticsService,
                             std::shared_ptr<GameProgress::Tutorial> tutorial,
                             std::shared_ptr<GameProgress::Interstitials> interstitials);

private:
    Platform::Routine LoadCorr();
    static void StartupStep(const char* step);

    bool _initialized = false;
    std::shared_ptr<GameProgress::Analytics> _analytics = std::make_shared<GameProgress::Analytics>();
    std::shared_ptr<GameProgress::Tutorial> _tutorial = std::make_shared<GameProgress::Tutorial>();
    std::shared_ptr<GameProgress::Interstitials> _interstitials = std::make_shared<GameProgress::Interstitials>();
};
