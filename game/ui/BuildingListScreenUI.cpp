/*
 * Fills a scrolling list with one entry per building and keeps the entries blocked while a build
 * is under way. The buildings manager's events drive it: an order blocks and closes the list, a
 * completion starts a wait that lifts the block later. _blocked holds the state for callers and
 * _onBlocked carries the same value to the entries, so the two change together. Init has to run
 * first, since it makes the subscriptions, the entries and the coroutine that refreshes them while
 * the list is open.
 */
#include "game/ui/BuildingListScreenUI.hpp"

#include "game/buildings/BaseBuilding.hpp"
#include "game/buildings/BuildingHandler.hpp"
#include "game/buildings/BuildingsManager.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/UIAnimation.hpp"

#include <string>

namespace Game::UI::Screen {

void BuildingListScreenUI::Init(BuildingsManager& buildingsManager) {
    _buildingsManager = &buildingsManager;
    buildingsManager.OnBuildCommand.Add(this, &BuildingListScreenUI::BlockBuildList);
    buildingsManager.OnBuildComplete.Add(this, &BuildingListScreenUI::UnlockBuildList);
    if (Platform::Button* close = closeButton.Get()) close->OnClick.Add(this, &BuildingListScreenUI::HideShopList);

    // Without a template the loop makes no entry, but the subscriptions and the coroutine still
    // run. Entries keep the order of the manager's buildings, and GameTutorial picks them by fixed
    // index, so a new order would break its goals.
    const ShopComponent* prototype = shopComponentTemplate.Get();
    for (size_t i = 0; i < buildingsManager.buildings.size() && prototype; ++i) {
        ShopComponent& entry = Platform::Instantiate(*prototype, contentPosition.Get());
        entry.GetGameObject().SetName(std::to_string(i));
        entry.GetGameObject().SetActive(true);
        entry.Init(buildingsManager.buildings[i], false);
        _onBlocked.Add(static_cast<BaseVisualUIComponent*>(&entry), &BaseVisualUIComponent::SetBlock);
        _shopComponents.emplace_back(&entry);
    }
    StartCoroutine(CheckAvailable());
}

void BuildingListScreenUI::ShowShopList() {
    if (Platform::UIAnimation* animation = showAnimation.Get()) animation->Play("ShowBuildingList");
    _isOpen = true;
    if (Platform::ScrollRect* scroll = scrollRect.Get()) scroll->SetVerticalNormalizedPosition(0.0f);
}

void BuildingListScreenUI::HideShopList() {
    if (Platform::UIAnimation* animation = showAnimation.Get()) animation->Play("HideBuildingList");
    _isOpen = false;
}

void BuildingListScreenUI::UpdateList() {
    for (const Platform::Ref<ShopComponent>& entry : _shopComponents)
        if (ShopComponent* shown = entry.Get()) shown->UpdateComponent();
}

void BuildingListScreenUI::BlockBuildList(BaseBuilding&) {
    _blocked = true;
    OnStartBuild.Invoke();
    _onBlocked.Invoke(true);
    // CheckAvailable refreshes only an open list, so this is the last refresh before HideShopList
    // closes it.
    UpdateList();
    HideShopList();
}

void BuildingListScreenUI::UnlockBuildList(BuildingHandler& completedBuildingHandler) {
    OnCompleteBuild.Invoke();
    // The completed building takes no new order for a moment after it completes: the entries
    // stay blocked until it can, so a tap in that moment is never refused.
    _completed = completedBuildingHandler.Building();
    // One wait serves several completions: it reads _completed anew at each check, so a building
    // that completes meanwhile replaces the earlier one as the one waited for.
    if (!_unlockPending) {
        _unlockPending = true;
        StartCoroutine(UnlockWhenReady());
    }
}

Platform::Routine BuildingListScreenUI::UnlockWhenReady() {
    Platform::WaitUntil settled([this] {
        const BaseBuilding* building = _completed.Get();
        return !building || building->ActiveBuildProccess() != BuildingState::CompleteBuilding;
    });
    co_await settled;
    // Cleared before the scan, because the scan may leave early: a flag left set would keep the
    // next completion from starting a wait, and the list would stay blocked.
    _unlockPending = false;
    // A build ordered meanwhile (another building) keeps the list blocked.
    if (_buildingsManager)
        for (const BuildingHandler& handler : _buildingsManager->buildings)
            if (const BaseBuilding* building = handler.Building();
                building && (building->ActiveBuildProccess() == BuildingState::ReadyToBuild ||
                             building->ActiveBuildProccess() == BuildingState::StartedBuilding))
                co_return;
    _blocked = false;
    _onBlocked.Invoke(false);
}

// Runs for as long as the screen does: one refresh per fixed update while the list is open, then a
// wait on _isOpen, which ShowShopList ends.
Platform::Routine BuildingListScreenUI::CheckAvailable() {
    for (;;) {
        if (_isOpen) {
            UpdateList();
            co_await Platform::WaitForFixedUpdate();
        } else {
            Platform::WaitUntil opened([this] { return _isOpen; });
            co_await opened;
        }
    }
}

}  // namespace Game::UI::Screen
