#pragma once

#include "game/types/YieldSimpleEvent.hpp"
#include "platform/core/Event.hpp"
#include "platform/routine/Routine.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Fields.hpp"
#include "platform/scene/Ref.hpp"

#include <functional>
#include <memory>

class AdsController;
class BuildingsManager;
class GameResourceManager;
class GameRewardController;
class IAPManager;
class PeoplesManager;
class PeoplesUpgradeManager;
class WorldTower;

namespace Platform {
class Button;
class GameObject;
class RectTransform;
class UIAnimation;
}  // namespace Platform

namespace Game::Metagame {
class PlayerMoneyController;
}

namespace Game::UI {
class AwayProgress;
class GameTutorial;
class StartScreenUI;
}  // namespace Game::UI

namespace Game::UI::Control {
class StoragedResourcesControllerUI;
namespace Setting {
class SettingController;
}
}  // namespace Game::UI::Control

namespace Game::UI::Screen {
class BuildingListScreenUI;
class UpgradesListScreenUI;
}  // namespace Game::UI::Screen

namespace Game::UI {

// The root of the main screen's interface: initialises its panels in order once the save data is
// loaded, keeps the bottom controls above the banner and tells the tutorial when the player has
// done what it waits for.
class GlobalCanvasController final : public Platform::ComponentBase<GlobalCanvasController> {
public:
    // The money counter; nothing in the game grants or spends money, so nothing calls its Init
    // and it shows what the scene draws.
    Platform::Ref<Metagame::PlayerMoneyController> playerMoneyController;
    Platform::Ref<Platform::UIAnimation> transitionAnimation;
    Platform::Ref<Platform::RectTransform> baseContent;
    Platform::Ref<Control::Setting::SettingController> settingController;
    Platform::Ref<Screen::BuildingListScreenUI> buildingListScreenUI;
    Platform::Ref<Screen::UpgradesListScreenUI> upgradesListScreenUI;
    Platform::Ref<Control::StoragedResourcesControllerUI> storagedResourcesControllerUI;
    Platform::Ref<GameTutorial> tutorialController;
    Platform::Ref<Platform::Button> buildingShopButton;  // taps call ShowBuildingShop
    Platform::Ref<Platform::Button> upgradeShopButton;   // taps call ShowUpgradeShop
    Platform::Ref<GameRewardController> rewardController;
    // The title screen and the time-away panel: on a return they come first, one after the other,
    // and the upgrades list that opens by itself waits for both.
    Platform::Ref<StartScreenUI> startScreen;
    Platform::Ref<AwayProgress> awayProgress;
    template <typename V>
    void Fields(V& v) {
        v("playerMoneyController", playerMoneyController);
        v("transitionAnimation", transitionAnimation);
        v("baseContent", baseContent);
        v("settingController", settingController);
        v("buildingListScreenUI", buildingListScreenUI);
        v("upgradesListScreenUI", upgradesListScreenUI);
        v("storagedResourcesControllerUI", storagedResourcesControllerUI);
        v("tutorialController", tutorialController);
        v("buildingShopButton", buildingShopButton);
        v("upgradeShopButton", upgradeShopButton);
        v("rewardController", rewardController);
        v("startScreen", startScreen);
        v("awayProgress", awayProgress);
    }

    GlobalCanvasController();

    // bannerHeight gives the height the advertising banner takes now (0 without one); the upgrade
    // manager is the workers manager's (none before the workers exist).
    void Init(BuildingsManager& buildingsManager, PeoplesUpgradeManager* upgradeManager,
              std::function<float()> bannerHeight);
    // The boosts, the flying rewards, the resource shop and the no-ads offer, once the world, the
    // tribe and the services exist (each may be missing); after Init, which sets up the storages.
    void InitRewardController(WorldTower* wordTower, PeoplesManager* peoplesManager,
                              GameResourceManager* resourceManager, AdsController* adsController,
                              IAPManager* iAPManager);
    bool AnythingIsOpen() const;
    // The title screen is still up (it waits for Play).
    bool StartScreenShown() const;
    void CheckAutoShowUpgradeList();
    void ShowBuildingShop();
    void ShowUpgradeShop();
    void BuildStateChange();
    void HideScreen();
    void ShowScreen();

    // Null in a scene without a tutorial; the tutorial then never counts as complete.
    GameTutorial* TutorialController() const { return tutorialController.Get(); }
    Morlun::Types::YieldSimpleEvent& ActionComplete() { return *_actionComplete; }
    bool Initialized() const { return static_cast<bool>(_buildingsManager); }
    // The buildings manager given to Init; null before.
    BuildingsManager* Buildings() const;

private:
    Platform::Routine CheckButtomButtonsPositionsCorr(std::function<float()> bannerHeight);
    Platform::Routine AutoShowUpgradeListCorr();

    Platform::Ref<BuildingsManager> _buildingsManager;
    std::unique_ptr<Morlun::Types::YieldSimpleEvent> _actionComplete;
};

// The title screen shown over the game before play begins.
class StartScreenUI final : public Platform::ComponentBase<StartScreenUI> {
public:
    Platform::Ref<Platform::UIAnimation> startAnimmation;
    Platform::Ref<Platform::Button> startButton;  // taps call HideButton
    template <typename V>
    void Fields(V& v) {
        v("startAnimmation", startAnimmation);
        v("startButton", startButton);
    }
    Platform::Event<> OnStart;

    void Show();
    void HideButton();
    void HideScreen();

    void Awake() override;
};

}  // namespace Game::UI
