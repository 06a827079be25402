/*
 * Clones one list entry per upgrade in the cost list and sells upgrades for stored food. Init
 * keeps the food storage, attaches the manager if there is one, and starts a coroutine that
 * refreshes the entries on fixed updates while the list is open. A purchase spends food, raises
 * the level in the shared manager, then signals the screen's wait event through OnUpgrade.
 */
#include "game/ui/UpgradesListScreenUI.hpp"

#include "game/people/upgrades/PeoplesUpgradeManager.hpp"
#include "game/ui/StoragedResourcesControllerUI.hpp"
#include "platform/core/Log.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneFile.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UIAnimation.hpp"

#include <string>

namespace Game::UI::Screen {

// Call once per entry, since each call adds another click handler. The handler holds a Ref and
// tests it on each tap, so a tap after the entry is gone does nothing.
void UpgradeComponent::Init(PeoplesUpgradeManager& upgradeManager, Control::StoragedResourcesControllerUI& foodStorage,
                            const PeopleUpgradeInfo& upgradeInfo) {
    _upgradeManager = &upgradeManager;
    _foodStorage = &foodStorage;
    _upgradeInfo = upgradeInfo;
    _upgradeType = upgradeInfo.UpgradeType();
    if (Platform::Button* tap = button.Get()) {
        Platform::Ref<UpgradeComponent> self(this);
        tap->OnClick.Add([self] {
            if (UpgradeComponent* entry = self.Get()) entry->ClickShop();
        });
    }
    BaseVisualUIComponent::Init(upgradeInfo.UpgradeName(), upgradeInfo.UpgradeSummary(), false);
}

void UpgradeComponent::UpdateComponent() {
    if (!_upgradeManager) return;
    int level = _upgradeManager->GetUpgradeLevel(_upgradeType);
    const int cost = _upgradeInfo.GetCost(level);
    std::vector<ShownCost> required;
    // A cost of -1 means there is nothing left to buy: the base then gets level -1 and no price.
    // At level 2 with a cost of 40 it gets level 2 and one Eat cost of 40.
    if (cost == -1)
        level = -1;
    else
        required.push_back({ResourceType::Eat, cost});
    BaseVisualUIComponent::UpdateComponent(level, _upgradeInfo.SpriteIcon(), _upgradeInfo.IconScale(), required);
}

bool UpgradeComponent::OnCheckAwailable() {
    if (_lastLevel == -1) return false;
    const Control::StoragedResourcesControllerUI* food = _foodStorage.Get();
    const int cost = _upgradeInfo.GetCost(_lastLevel);
    return food && cost >= 0 && food->CanBuyForFood(cost);
}

void UpgradeComponent::OnUpdateButton(Platform::Text& buttonText) {
    if (_maximumUpgrade || _lastLevel == -1)
        buttonText.text = "Maximum";
    else
        buttonText.text = _conditionAwailable ? "Upgrade" : "Not enough resource";
}

// Checks the price again, because food may have been spent since the last refresh. With _lastLevel
// 2 it pays GetCost(2) and stores level 3. Listeners of OnUpgrade already see the new level, but
// run before this entry redraws.
void UpgradeComponent::OnClick() {
    if (_lastLevel == -1 || !_upgradeManager) return;
    Control::StoragedResourcesControllerUI* food = _foodStorage.Get();
    const int cost = _upgradeInfo.GetCost(_lastLevel);
    if (!food || cost < 0 || !food->CanBuyForFood(cost)) return;
    food->SpendFood(cost);
    _upgradeManager->SetUpgradeLevel(_upgradeType, _lastLevel + 1);
    OnUpgrade.Invoke();
    UpdateComponent();
}

void UpgradesListScreenUI::CostListFormat::Read(const Platform::SceneNode& node,
                                                std::shared_ptr<const PeoplesUpgradeCostList>& out) {
    // Keeps the slash: "ui/list.scene" gives "ui/". Without a slash, npos + 1 wraps to 0, so the
    // folder is empty and the node's text is the whole path.
    std::string folder = node.SourceName().substr(0, node.SourceName().find_last_of('/') + 1);
    auto list = PeoplesUpgradeCostList::LoadFile(folder + node.AsString());
    if (!list) node.Fail(list.Error());
    out = std::make_shared<const PeoplesUpgradeCostList>(std::move(list).Value());
}

void UpgradesListScreenUI::Init(PeoplesUpgradeManager* upgradeManager,
                                Control::StoragedResourcesControllerUI& resourceStorageController) {
    // Must be set before AttachUpgradeManager, which lists nothing without a storage.
    _storagesResources = &resourceStorageController;
    _waitForUpgrade = std::make_unique<Morlun::Types::YieldSimpleEvent>();
    if (Platform::Button* close = closeButton.Get()) close->OnClick.Add(this, &UpgradesListScreenUI::HideShopList);
    if (upgradeManager)
        AttachUpgradeManager(*upgradeManager);
    else
        Platform::Log::Info("UpgradesListScreenUI: no workers yet, so no upgrades are listed");
    // Started even without a manager: refreshing an empty list does nothing, and entries attached
    // later are picked up by the same loop.
    StartCoroutine(CheckAvailableCost());
}

void UpgradesListScreenUI::AttachUpgradeManager(PeoplesUpgradeManager& upgradeManager) {
    Control::StoragedResourcesControllerUI* storages = _storagesResources.Get();
    const UpgradeComponent* prototype = upgradeComponentTemplate.Get();
    // Existing entries block a second attach, so upgrades are not listed twice; after a return for
    // a missing reference, a later call can still fill the list.
    if (!_upgradeComponents.empty() || !storages || !prototype || !upgradeCostList) return;
    const std::vector<PeopleUpgradeInfo>& infos = upgradeCostList->PeopleUpgrades();
    for (size_t i = 0; i < infos.size(); ++i) {
        UpgradeComponent& entry = Platform::Instantiate(*prototype, contentPosition.Get());
        entry.GetGameObject().SetActive(true);
        entry.Init(upgradeManager, *storages, infos[i]);
        entry.GetGameObject().SetName(std::to_string(i));
        entry.OnUpgrade.Add([this] {
            if (_waitForUpgrade) _waitForUpgrade->Invoke();
        });
        _upgradeComponents.emplace_back(&entry);
    }
}

void UpgradesListScreenUI::ShowShopList() {
    if (Platform::UIAnimation* animation = showAnimation.Get()) animation->Play("ShowBuildingList");
    // Set even without an animation, as this flag is what wakes CheckAvailableCost.
    _isOpen = true;
}

void UpgradesListScreenUI::HideShopList() {
    if (Platform::UIAnimation* animation = showAnimation.Get()) animation->Play("HideBuildingList");
    _isOpen = false;
}

void UpgradesListScreenUI::UpdateList() {
    for (const Platform::Ref<UpgradeComponent>& entry : _upgradeComponents)
        if (UpgradeComponent* shown = entry.Get()) shown->UpdateComponent();
}

// Both branches must suspend, or the endless loop would never hand control back. While closed it
// waits on _isOpen instead of refreshing entries.
Platform::Routine UpgradesListScreenUI::CheckAvailableCost() {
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
