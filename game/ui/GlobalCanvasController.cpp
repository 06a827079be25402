/*
 * Wires the main screen's panels together and runs the title screen that covers them. Init hands
 * the buildings manager to the storages panel first, because the upgrades list and the tutorial
 * are then given that same panel, and ends by starting two coroutines: one opens the upgrades list
 * when the covering screens are gone, the other keeps the content above the banner. Shop taps and
 * build events meet in one shared event, _actionComplete, which the tutorial receives by
 * reference. Scene references may be empty, so each is tested before use and a missing panel is
 * skipped. StartScreenUI works separately and is seen here just through whether its object is
 * active.
 */
#include "game/ui/GlobalCanvasController.hpp"

#include "game/buildings/BuildingsManager.hpp"
#include "game/metagame/GameRewardController.hpp"
#include "game/ui/AwayProgress.hpp"
#include "game/ui/BuildingListScreenUI.hpp"
#include "game/ui/GameTutorial.hpp"
#include "game/ui/SettingController.hpp"
#include "game/ui/StoragedResourcesControllerUI.hpp"
#include "game/ui/UpgradesListScreenUI.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UIAnimation.hpp"

namespace Game::UI {

namespace {

// Moves the bottom edge of a rectangle to `bottom` above its anchors, keeping the top edge.
void SetBottomOffset(Platform::RectTransform& rect, float bottom) {
    // The bottom edge lies pivot.y of the height below the anchored position. Example with pivot
    // 0.5, position 0, height 0 and bottom 100: delta is 100, the height becomes -100 and the
    // position 50. The bottom is then 50 + 50 = 100 and the top 50 - 50 = 0, as before. A negative
    // sizeDelta is normal for a stretched rectangle, where it is relative to the anchors.
    const float current = rect.anchoredPosition.y - rect.sizeDelta.y * rect.pivot.y;
    const float delta = bottom - current;
    if (delta == 0.0f) return;
    rect.sizeDelta.y -= delta;
    rect.anchoredPosition.y += delta * (1.0f - rect.pivot.y);
}

// Drops the result of Play, so it suits callers that need not know whether the clip started.
// HideButton does need to know and calls Play itself.
void PlayClip(Platform::UIAnimation* animation, const char* clip) {
    if (animation) animation->Play(clip);
}

}  // namespace

// The event is made here rather than in Init because ActionComplete() dereferences it without a
// test, and so may be called before Init.
GlobalCanvasController::GlobalCanvasController()
    : _actionComplete(std::make_unique<Morlun::Types::YieldSimpleEvent>()) {}

// Meant to run once per controller: each call starts another pair of coroutines and adds the
// handlers again.
void GlobalCanvasController::Init(BuildingsManager& buildingsManager, PeoplesUpgradeManager* upgradeManager,
                                  std::function<float()> bannerHeight) {
    // From here on Initialized() is true, although the panels below are still being set up.
    _buildingsManager = &buildingsManager;
    Control::StoragedResourcesControllerUI* storages = storagedResourcesControllerUI.Get();
    if (storages) storages->Init(buildingsManager.AllStorages());
    if (Screen::BuildingListScreenUI* list = buildingListScreenUI.Get()) {
        list->Init(buildingsManager);
        list->OnStartBuild.Add(this, &GlobalCanvasController::BuildStateChange);
        list->OnCompleteBuild.Add(this, &GlobalCanvasController::BuildStateChange);
    }
    if (Control::Setting::SettingController* settings = settingController.Get()) settings->Init();
    // The upgrades list takes the storages by reference, so without a storages panel it stays
    // uninitialised.
    if (Screen::UpgradesListScreenUI* upgrades = upgradesListScreenUI.Get(); upgrades && storages)
        upgrades->Init(upgradeManager, *storages);
    if (GameTutorial* tutorial = tutorialController.Get())
        tutorial->Init(*_actionComplete, storages, upgradesListScreenUI.Get(), buildingListScreenUI.Get());
    if (Platform::Button* button = buildingShopButton.Get())
        button->OnClick.Add(this, &GlobalCanvasController::ShowBuildingShop);
    if (Platform::Button* button = upgradeShopButton.Get())
        button->OnClick.Add(this, &GlobalCanvasController::ShowUpgradeShop);
    StartCoroutine(AutoShowUpgradeListCorr());
    // The coroutine takes the function by value and keeps it in its own frame, so it stays valid
    // after Init returns.
    StartCoroutine(CheckButtomButtonsPositionsCorr(std::move(bannerHeight)));
}

// Stays true during the closing animation, since the object is switched off only in
// StartScreenUI::HideScreen. An inactive parent also makes it false.
bool GlobalCanvasController::StartScreenShown() const {
    const StartScreenUI* screen = startScreen.Get();
    return screen && screen->GetGameObject().ActiveInHierarchy();
}

// The upgrades list that opens by itself at start-up would lie under the title screen and the
// time-away panel: it waits until the player has passed both.
Platform::Routine GlobalCanvasController::AutoShowUpgradeListCorr() {
    // A missing title screen or time-away panel counts as passed. The references are read again at
    // each test, so a panel that goes away during the wait does not block it.
    Platform::WaitUntil passed([this] {
        const AwayProgress* away = awayProgress.Get();
        return !StartScreenShown() && !(away && (away->IsShown() || away->IsBusy()));
    });
    co_await passed;
    // Tried once: if the list may not open at this moment, this coroutine ends without trying
    // again.
    CheckAutoShowUpgradeList();
}

void GlobalCanvasController::InitRewardController(WorldTower* wordTower, PeoplesManager* peoplesManager,
                                                  GameResourceManager* resourceManager, AdsController* adsController,
                                                  IAPManager* iAPManager) {
    if (GameRewardController* rewards = rewardController.Get())
        rewards->Init(wordTower, peoplesManager, resourceManager, adsController, iAPManager,
                      storagedResourcesControllerUI.Get());
}

BuildingsManager* GlobalCanvasController::Buildings() const {
    return _buildingsManager.Get();
}

// A missing panel counts as closed. The title screen and the time-away panel are not part of the
// answer, which is why the automatic opening waits for them separately.
bool GlobalCanvasController::AnythingIsOpen() const {
    const Control::Setting::SettingController* settings = settingController.Get();
    const Screen::BuildingListScreenUI* list = buildingListScreenUI.Get();
    const Screen::UpgradesListScreenUI* upgrades = upgradesListScreenUI.Get();
    const GameRewardController* rewards = rewardController.Get();
    return (settings && settings->IsOpen()) || (list && list->IsOpen()) || (upgrades && upgrades->IsOpen()) ||
           (rewards && rewards->IsOpen());
}

// Opens the list only when the food storage is active, the tutorial is complete and no other panel
// is open. A scene without a tutorial never passes, because a null tutorial counts as not
// complete.
void GlobalCanvasController::CheckAutoShowUpgradeList() {
    Control::StoragedResourcesControllerUI* storages = storagedResourcesControllerUI.Get();
    Screen::UpgradesListScreenUI* upgrades = upgradesListScreenUI.Get();
    if (!storages || !upgrades) return;
    const GameTutorial* tutorial = tutorialController.Get();
    const bool tutorialDone = tutorial && tutorial->IsComplete();
    if (storages->FoodIsActive() && tutorialDone && !AnythingIsOpen()) upgrades->ShowShopList();
}

void GlobalCanvasController::ShowBuildingShop() {
    if (Screen::BuildingListScreenUI* list = buildingListScreenUI.Get()) list->ShowShopList();
    // Comes after the list has opened, so whoever reacts to the event finds it open. It is raised
    // even when there is no list.
    _actionComplete->Invoke();
}

void GlobalCanvasController::ShowUpgradeShop() {
    if (Screen::UpgradesListScreenUI* upgrades = upgradesListScreenUI.Get()) upgrades->ShowShopList();
    _actionComplete->Invoke();
}

// Serves both the start and the completion of a build. The event carries no detail, so a listener
// has to look up for itself which of the two happened.
void GlobalCanvasController::BuildStateChange() {
    _actionComplete->Invoke();
}

void GlobalCanvasController::HideScreen() {
    PlayClip(transitionAnimation.Get(), "Load");
}

void GlobalCanvasController::ShowScreen() {
    PlayClip(transitionAnimation.Get(), "StartMain");
}

// The first pass runs before any wait, so the content is placed at once; later passes pick up a
// banner that has appeared, changed height or gone. An empty function counts as height 0, and an
// unchanged height leaves the rectangle untouched.
Platform::Routine GlobalCanvasController::CheckButtomButtonsPositionsCorr(std::function<float()> bannerHeight) {
    for (;;) {
        if (Platform::RectTransform* rect = baseContent.Get())
            SetBottomOffset(*rect, bannerHeight ? bannerHeight() : 0.0f);
        co_await Platform::WaitForSecondsRealtime(1.0f);
    }
}

void StartScreenUI::Awake() {
    if (Platform::Button* button = startButton.Get()) button->OnClick.Add(this, &StartScreenUI::HideButton);
    if (Platform::UIAnimation* animation = startAnimmation.Get())
        animation->OnClipEnd.Add([this](const std::string& clip) {
            // The end of another clip, such as "Start", must not hide the screen, hence the test
            // of the name.
            if (clip == "StartEnd") HideScreen();
        });
}

// The object is activated before its clip is played.
void StartScreenUI::Show() {
    GetGameObject().SetActive(true);
    PlayClip(startAnimmation.Get(), "Start");
}

// OnStart is raised at the tap, while the screen is still visible, not when the closing clip ends.
// With a clip running, the handler added in Awake hides the screen; without an animation, or if
// Play reports failure, no clip end would arrive, so the screen is hidden directly.
void StartScreenUI::HideButton() {
    OnStart.Invoke();
    Platform::UIAnimation* animation = startAnimmation.Get();
    if (!animation || !animation->Play("StartEnd")) HideScreen();
}

void StartScreenUI::HideScreen() {
    GetGameObject().SetActive(false);
}

}  // namespace Game::UI
