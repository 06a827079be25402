#pragma once

#include "game/core/GameManagerState.hpp"
#include "platform/routine/Routine.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"

#include <string>

class AdsController;
class BuildingHandler;
class BuildingsManager;
class IAPManager;
class GameResourceManager;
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
    Platform::Ref<Game::UI::GlobalCanvasController> globalCanvasController;
    Platform::Ref<Morlun::Analytics::AttributionEventSender> analytics;
    Platform::Ref<AdsController> adsController;
    Platform::Ref<IAPManager> iAPManager;

    static bool IsTest() { return GameManagerState::IsTest; }
    static int CommonBuildingsLevel() { return GameManagerState::CommonBuildingsLevel(); }

    // True once the loading routine has initialised every manager.
    bool Initialized() const { return _initialized; }

    template <typename V>
    void Fields(V& v) {
        v("test", test);
        v("buildingsManager", buildingsManager);
        v("gameResources", gameResources);
        v("globalCanvasController", globalCanvasController);
        v("analytics", analytics);
        v("adsController", adsController);
        v("iAPManager", iAPManager);
    }
    void Awake() override;
    void OnDestroy() override;

    // The common reaction to progress: a progress event (and a tutorial step while the tutorial
    // runs), then an interstitial when one is due.
    void SendEvent(const std::string& parameter, int level);

private:
    Platform::Routine LoadCorr();
    void BuildComplete(BuildingHandler& completedBuildingHandler);

    bool _initialized = false;
};
