#pragma once

#include "game/types/ResourceType.hpp"
#include "platform/core/Event.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Fields.hpp"
#include "platform/scene/Ref.hpp"

#include <vector>

namespace Platform {
class Button;
class GameObject;
class Text;
class Transform;
class UIAnimation;
}  // namespace Platform
namespace Game::UI::Control {
class StoragedResourcesControllerUI;
}

class AdsController;
class AirplaneReward;
class CowReward;
class GameResourceManager;
class IAPManager;
class PeoplesManager;
class ResourceShop;
class RewardTimerButton;
class WorldTower;

// The rewarded offers of the main screen: the double-speed boost and the extra worker, each
// bought with a rewarded video behind a count-down button; the airplane and the cow; and the
// resource shop with its airdrops; and the screen's side of the no-ads purchases (the offer panel, the controls that
// only make sense with ads). The reward buttons pop in once the tower is first built.
//
// The speed boost doubles the engine's time scale, so everything on game time runs twice as
// fast; its own duration, its count-down and the reward worker's stay run on the real clock.
// Nothing of a running boost is saved: after a restart the time scale is 1 again.
//
// Created by the scene; Init is called once by the main canvas.
class GameRewardController final : public Platform::ComponentBase<GameRewardController> {
public:
    Platform::Ref<RewardTimerButton> gameSpeedForReward;
    float speedBoostDuration = 120.0f;
    Platform::Ref<RewardTimerButton> addPeopleFromReward;
    float rewardPeopleDuration = 300.0f;
    std::vector<Platform::Ref<Platform::GameObject>> adsElements;
    Platform::Ref<Platform::UIAnimation> adsOfferAnimation;
    Platform::Ref<ResourceShop> resourceShop;
    std::vector<Platform::Ref<Platform::Transform>> adsButtons;
    Platform::Ref<Platform::GameObject> forceAdsBlock;
    Platform::Ref<AirplaneReward> airplaneReward;
    Platform::Ref<CowReward> cowReward;
    // The offer panel's controls: taps call ShowNoAdsOffer, HideNoAdsOffer, BuyStopADS and
    // BuyStopForceADS.
    Platform::Ref<Platform::Button> showOfferButton;
    Platform::Ref<Platform::Button> hideOfferButton;
    Platform::Ref<Platform::Button> buyNoAdsButton;
    Platform::Ref<Platform::Button> buyNoForceAdsButton;
    // The two offers' prices, written from the store each time the panel opens.
    Platform::Ref<Platform::Text> noAdsPriceText;
    Platform::Ref<Platform::Text> noForceAdsPriceText;

    template <typename V>
    void Fields(V& v) {
        v("gameSpeedForReward", gameSpeedForReward);
        v("speedBoostDuration", speedBoostDuration, Platform::NotNegative());
        v("addPeopleFromReward", addPeopleFromReward);
        v("rewardPeopleDuration", rewardPeopleDuration, Platform::NotNegative());
        v("adsElements", adsElements);
        v("adsOfferAnimation", adsOfferAnimation);
        v("resourceShop", resourceShop);
        v("adsButtons", adsButtons);
        v("forceAdsBlock", forceAdsBlock);
        v("airplaneReward", airplaneReward);
        v("cowReward", cowReward);
        v("showOfferButton", showOfferButton);
        v("hideOfferButton", hideOfferButton);
        v("buyNoAdsButton", buyNoAdsButton);
        v("buyNoForceAdsButton", buyNoForceAdsButton);
        v("noAdsPriceText", noAdsPriceText);
        v("noForceAdsPriceText", noForceAdsPriceText);
    }

    ~GameRewardController() override;

    // Any of the references may be missing (a scene without a world or without services): what
    // needs them is left out.
    void Init(WorldTower* wordTower, PeoplesManager* peoplesManager, GameResourceManager* resourceManager,
              AdsController* adsController, IAPManager* iAPManager,
              Game::UI::Control::StoragedResourcesControllerUI* storagedResourcesControllerUI);

    // The resource shop's panel is open.
    bool IsOpen() const;

    void SpeedBoost();
    void AddPeopleBoost();
    void ActivateTimeBoostReward(bool rewardRecieve);
    void ActivateAdditivePeopleReward(bool rewardRecieve);
    void UnlockRewardPeopleButton();
    void ActivateAds();
    void ShowNoAdsOffer();
    void HideNoAdsOffer();
    void BuyStopADS();
    void BuyStopForceADS();
    void StopAds();
    void StopForceAds();

private:
    void Unsubscribe();

    Platform::Ref<PeoplesManager> _peoplesManager;
    Platform::Ref<GameResourceManager> _resourceManager;
    Platform::Ref<AdsController> _adsController;
    Platform::Ref<WorldTower> _wordTower;
    Platform::Ref<IAPManager> _iAPManager;
    Platform::Event<::ResourceType>::Handle _callResourcePack;
    bool _initialized = false;
};
