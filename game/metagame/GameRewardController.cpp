/*
 * Connects the main screen's reward buttons, shop, airplane, cow and no-ads offer to the game's
 * services. Init stores the services, sets the starting visibility and subscribes to the events;
 * after that everything is driven by callbacks. A boost goes from a button click to a video
 * request, and only a rewarded video reaches the Activate method that blocks the button and starts
 * the effect. Purchases take a similar detour: the Buy methods only ask the store, and StopAds or
 * StopForceAds change the screen when its event arrives. Unsubscribe mirrors the subscriptions
 * made in Init, so the two must be changed together.
 */
#include "game/metagame/GameRewardController.hpp"

#include "game/buildings/WorldTower.hpp"
#include "game/metagame/AirplaneReward.hpp"
#include "game/metagame/CowReward.hpp"
#include "game/metagame/ResourceShop.hpp"
#include "game/metagame/RewardTimerButton.hpp"
#include "game/monetization/AdsController.hpp"
#include "game/monetization/AttributionEventSender.hpp"
#include "game/monetization/IAPManager.hpp"
#include "game/people/PeoplesManager.hpp"
#include "game/resources/world/GameResourceManager.hpp"
#include "platform/core/Log.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UIAnimation.hpp"

#include <string>

namespace {

// Reports a rewarded video under its placement name; without an analytics instance the report is
// skipped and the reward still goes ahead.
void SendReward(const std::string& placement) {
    if (Morlun::Analytics::AttributionEventSender* analytics = Morlun::Analytics::AttributionEventSender::InstObj.Get())
        analytics->SendCompleteWatchingRewardVideo(placement);
}

}  // namespace

GameRewardController::~GameRewardController() {
    Unsubscribe();
}

// Called from the destructor. Each source is looked up through its Ref again, because it may have
// been destroyed before this component. If Init never ran, there is nothing to take back.
void GameRewardController::Unsubscribe() {
    if (!_initialized) return;
    if (PeoplesManager* peoples = _peoplesManager.Get())
        peoples->OnRewardPeopleIsReady.Remove(this, &GameRewardController::UnlockRewardPeopleButton);
    if (WorldTower* tower = _wordTower.Get()) tower->OnBuildComplete.Remove(this, &GameRewardController::ActivateAds);
    // This handler is a lambda, so it can't be found by object and method like the others; the
    // handle kept from Add identifies it. The handle stays empty when Init had no shop or no
    // resource manager.
    if (ResourceShop* shop = resourceShop.Get(); shop && _callResourcePack)
        shop->OnCallResourcePack.Remove(_callResourcePack);
    if (RewardTimerButton* b = gameSpeedForReward.Get()) b->OnClick.Remove(this, &GameRewardController::SpeedBoost);
    if (RewardTimerButton* b = addPeopleFromReward.Get())
        b->OnClick.Remove(this, &GameRewardController::AddPeopleBoost);
    if (IAPManager* iap = _iAPManager.Get()) {
        iap->OnBuyNoAds.Remove(this, &GameRewardController::StopAds);
        iap->OnBuyNoForceAds.Remove(this, &GameRewardController::StopForceAds);
    }
    if (Platform::Button* b = showOfferButton.Get()) b->OnClick.Remove(this, &GameRewardController::ShowNoAdsOffer);
    if (Platform::Button* b = hideOfferButton.Get()) b->OnClick.Remove(this, &GameRewardController::HideNoAdsOffer);
    if (Platform::Button* b = buyNoAdsButton.Get()) b->OnClick.Remove(this, &GameRewardController::BuyStopADS);
    if (Platform::Button* b = buyNoForceAdsButton.Get())
        b->OnClick.Remove(this, &GameRewardController::BuyStopForceADS);
}

void GameRewardController::Init(WorldTower* wordTower, PeoplesManager* peoplesManager,
                                GameResourceManager* resourceManager, AdsController* adsController,
                                IAPManager* iAPManager,
                                Game::UI::Control::StoragedResourcesControllerUI* storagedResourcesControllerUI) {
    // A second pass would subscribe every handler again, so one click would ask for two videos.
    if (_initialized) {
        Platform::Log::Error(Name() + ": Init is called once");
        return;
    }
    _initialized = true;
    _peoplesManager = peoplesManager;
    _resourceManager = resourceManager;
    _adsController = adsController;
    _iAPManager = iAPManager;

    if (peoplesManager)
        peoplesManager->OnRewardPeopleIsReady.Add(this, &GameRewardController::UnlockRewardPeopleButton);
    // A missing ads controller counts as ads switched off: adsElements are hidden and
    // forceAdsBlock is shown, the same state StopAds leaves behind.
    const bool adsEnabled = adsController && adsController->AdsIsEnable();
    const bool forceAdsEnabled = adsController && adsController->ForceAdsIsEnable();
    for (const auto& element : adsElements)
        if (Platform::GameObject* object = element.Get()) object->SetActive(adsEnabled);
    if (Platform::GameObject* block = forceAdsBlock.Get()) block->SetActive(!forceAdsEnabled);

    if (RewardTimerButton* b = gameSpeedForReward.Get()) b->Init();
    if (RewardTimerButton* b = addPeopleFromReward.Get()) b->Init();

    if (AirplaneReward* airplane = airplaneReward.Get())
        airplane->Init(adsController, resourceManager, peoplesManager, wordTower);
    if (CowReward* cow = cowReward.Get())
        cow->Init(adsController, resourceManager, storagedResourcesControllerUI, wordTower);

    if (ResourceShop* shop = resourceShop.Get()) {
        if (iAPManager) shop->Init(*iAPManager);
        if (resourceManager) {
            // The handler needs only the resource manager, so it captures a Ref to that and not
            // this controller.
            Platform::Ref<GameResourceManager> resources(resourceManager);
            // An airdrop called in from the panel lands as a pile of 50 units of its type.
            _callResourcePack = shop->OnCallResourcePack.Add([resources](::ResourceType type) {
                if (GameResourceManager* manager = resources.Get()) manager->CreateResourceContainers(type);
            });
        }
    }

    // The buttons wait for the tower; a tower already standing shows them from the start.
    if (wordTower && !wordTower->IsActiveBuilding()) {
        // Hidden and shrunk to zero, so that ActivateAds can switch the buttons on without a flash
        // at full size before they grow. With no tower at all they stay as the scene has them.
        for (const auto& node : adsButtons)
            if (Platform::Transform* transform = node.Get()) {
                transform->GetGameObject().SetActive(false);
                transform->SetLocalScale(glm::vec3(0.0f));
            }
        // Kept only while the buttons are waiting for the tower; in the other cases _wordTower
        // stays null and Unsubscribe skips it.
        _wordTower = wordTower;
        wordTower->OnBuildComplete.Add(this, &GameRewardController::ActivateAds);
    }

    if (RewardTimerButton* b = gameSpeedForReward.Get()) b->OnClick.Add(this, &GameRewardController::SpeedBoost);
    if (RewardTimerButton* b = addPeopleFromReward.Get()) b->OnClick.Add(this, &GameRewardController::AddPeopleBoost);
    if (iAPManager) {
        iAPManager->OnBuyNoAds.Add(this, &GameRewardController::StopAds);
        iAPManager->OnBuyNoForceAds.Add(this, &GameRewardController::StopForceAds);
    }
    if (Platform::Button* b = showOfferButton.Get()) b->OnClick.Add(this, &GameRewardController::ShowNoAdsOffer);
    if (Platform::Button* b = hideOfferButton.Get()) b->OnClick.Add(this, &GameRewardController::HideNoAdsOffer);
    if (Platform::Button* b = buyNoAdsButton.Get()) b->OnClick.Add(this, &GameRewardController::BuyStopADS);
    if (Platform::Button* b = buyNoForceAdsButton.Get()) b->OnClick.Add(this, &GameRewardController::BuyStopForceADS);
}

bool GameRewardController::IsOpen() const {
    const ResourceShop* shop = resourceShop.Get();
    return shop && shop->IsOpen();
}

void GameRewardController::SpeedBoost() {
    AdsController* ads = _adsController.Get();
    if (!ads) return;
    // The video can end after this screen is gone, so the callback checks a Ref before it calls
    // back.
    Platform::Ref<GameRewardController> self(this);
    ads->TryShowReward([self](bool rewardRecieve) {
        if (self) self->ActivateTimeBoostReward(rewardRecieve);
    });
}

void GameRewardController::AddPeopleBoost() {
    AdsController* ads = _adsController.Get();
    if (!ads) return;
    Platform::Ref<GameRewardController> self(this);
    ads->TryShowReward([self](bool rewardRecieve) {
        if (self) self->ActivateAdditivePeopleReward(rewardRecieve);
    });
}

// With the default 120 s the scale climbs from 1 to 2 in 1 s, holds for 120 s and falls back in 1
// s. The button is therefore blocked for 122 real seconds, 2 more than its count-down is given.
// The hold alone passes 240 s of game time.
void GameRewardController::ActivateTimeBoostReward(bool rewardRecieve) {
    if (!rewardRecieve) return;
    SendReward("time_booster");
    // Copied so that the completion callback can free the button without touching this controller,
    // which may be gone by then.
    Platform::Ref<RewardTimerButton> button = gameSpeedForReward;
    if (RewardTimerButton* b = button.Get()) {
        b->SetBlock(true);
        // The timer takes whole seconds and the cast drops the fraction: 90.5 counts down from 90,
        // while the sequence still holds for 90.5.
        b->StartTimer(static_cast<int>(speedBoostDuration));
    }
    auto setScale = [](float scale) { Platform::Time::SetTimeScale(scale); };
    // On the real clock, or the doubled speed would halve its own duration. Not tied to this
    // component: the time scale must come back to 1 even if the screen goes first.
    Platform::Tween::Sequence()
        .Append(Platform::Tween::Float(1.0f, 2.0f, 1.0f, setScale))
        .AppendInterval(speedBoostDuration)
        .Append(Platform::Tween::Float(2.0f, 1.0f, 1.0f, setScale))
        .SetUpdate(true)
        .OnComplete([button] {
            // Freed only after the scale is back at 1, so this button can't start a second
            // sequence that would fight the first over the time scale.
            if (RewardTimerButton* b = button.Get()) b->SetBlock(false);
        });
}

void GameRewardController::ActivateAdditivePeopleReward(bool rewardRecieve) {
    if (!rewardRecieve) return;
    SendReward("add_people");
    if (RewardTimerButton* b = addPeopleFromReward.Get()) {
        // Blocked before the worker is requested, so the later OnRewardPeopleIsReady finds a
        // blocked button to free.
        b->SetBlock(true);
        b->StartTimer(static_cast<int>(rewardPeopleDuration));
    }
    // The button frees itself when the worker is back at its start (OnRewardPeopleIsReady), not
    // when the count-down ends.
    if (PeoplesManager* peoples = _peoplesManager.Get()) peoples->ActivateRewardPeople(rewardPeopleDuration);
}

void GameRewardController::UnlockRewardPeopleButton() {
    if (RewardTimerButton* b = addPeopleFromReward.Get()) b->SetBlock(false);
}

void GameRewardController::ActivateAds() {
    // Removed on the first call, so a later build event from the same tower does not replay the
    // pop-in.
    if (WorldTower* tower = _wordTower.Get()) tower->OnBuildComplete.Remove(this, &GameRewardController::ActivateAds);
    _wordTower = nullptr;
    for (const auto& node : adsButtons) {
        Platform::Transform* transform = node.Get();
        if (!transform) continue;
        transform->GetGameObject().SetActive(true);
        // The button is already active but still at scale zero during the 0.3 s delay, then
        // bounces to full size over 1 s, so it settles 1.3 s after the build. The real clock keeps
        // that length whatever the time scale is.
        Platform::Tween::Scale(*transform, glm::vec3(1.0f), 1.0f)
            .From(glm::vec3(0.0f))
            .SetEase(Platform::Ease::OutBounce)
            .SetUpdate(true)
            .SetDelay(0.3f);
    }
}

void GameRewardController::ShowNoAdsOffer() {
    const IAPManager* iap = _iAPManager.Get();
    // Without a store the price is cleared, so no old or placeholder text from the scene is shown.
    if (Platform::Text* price = noAdsPriceText.Get())
        price->text = iap ? iap->PriceText("com.dravol.quillstead.noads") : std::string();
    if (Platform::Text* price = noForceAdsPriceText.Get())
        price->text = iap ? iap->PriceText("com.dravol.quillstead.noforceads") : std::string();
    if (Platform::UIAnimation* animation = adsOfferAnimation.Get()) animation->Play("ShowBuildingList");
}

void GameRewardController::HideNoAdsOffer() {
    if (Platform::UIAnimation* animation = adsOfferAnimation.Get()) animation->Play("HideBuildingList");
}

// Only starts the purchase. The ads controls stay as they are until OnBuyNoAds calls StopAds, so a
// purchase that doesn't go through changes nothing here.
void GameRewardController::BuyStopADS() {
    if (IAPManager* iap = _iAPManager.Get()) iap->BuyProduct("com.dravol.quillstead.noads");
}

void GameRewardController::BuyStopForceADS() {
    if (IAPManager* iap = _iAPManager.Get()) iap->BuyProduct("com.dravol.quillstead.noforceads");
}

void GameRewardController::StopAds() {
    for (const auto& element : adsElements)
        if (Platform::GameObject* object = element.Get()) object->SetActive(false);
    // Buying off all ads covers the forced ones too, so the block is shown here as well as in
    // StopForceAds.
    if (Platform::GameObject* block = forceAdsBlock.Get()) block->SetActive(true);
    HideNoAdsOffer();
}

// Leaves adsElements alone: with only forced ads bought off, the controls that depend on ads keep
// their state.
void GameRewardController::StopForceAds() {
    if (Platform::GameObject* block = forceAdsBlock.Get()) block->SetActive(true);
    HideNoAdsOffer();
}
