#pragma once

#include "game/people/upgrades/PeoplesUpgradeCostList.hpp"
#include "game/people/upgrades/PeopleUpgradeInfo.hpp"
#include "game/types/YieldSimpleEvent.hpp"
#include "game/ui/BaseVisualUIComponent.hpp"
#include "platform/core/Event.hpp"
#include "platform/routine/Routine.hpp"
#include "platform/scene/Ref.hpp"

#include <memory>
#include <vector>

class PeoplesUpgradeManager;

namespace Platform {
class ScrollRect;
class UIAnimation;
}  // namespace Platform

namespace Game::UI::Control {
class StoragedResourcesControllerUI;
}

namespace Game::UI::Screen {

// An entry of the upgrades list: one worker upgrade, bought at once with stored food.
class UpgradeComponent final : public Platform::ComponentBase<UpgradeComponent, BaseVisualUIComponent> {
public:
    Platform::Ref<Platform::Button> button;  // taps call ClickShop
    template <typename V>
    void Fields(V& v) {
        BaseVisualUIComponent::Fields(v);
        v("button", button);
    }

    Platform::Event<> OnUpgrade;

    void Init(PeoplesUpgradeManager& upgradeManager, Control::StoragedResourcesControllerUI& foodStorage,
              const PeopleUpgradeInfo& upgradeInfo);
    void UpdateComponent();

protected:
    void OnUpdateButton(Platform::Text& buttonText) override;
    void OnClick() override;
    bool OnCheckAwailable() override;

private:
    PeopleUpgradeType _upgradeType = PeopleUpgradeType::None;
    Platform::Ref<PeoplesUpgradeManager> _upgradeManager;
    Platform::Ref<Control::StoragedResourcesControllerUI> _foodStorage;
    PeopleUpgradeInfo _upgradeInfo;
};

// The list of worker upgrades, priced in food.
class UpgradesListScreenUI final : public Platform::ComponentBase<UpgradesListScreenUI> {
public:
    Platform::Ref<UpgradeComponent> upgradeComponentTemplate;
    Platform::Ref<Platform::Transform> contentPosition;
    Platform::Ref<Platform::ScrollRect> scrollRect;
    Platform::Ref<Platform::UIAnimation> showAnimation;
    std::shared_ptr<const PeoplesUpgradeCostList> upgradeCostList;
    Platform::Ref<Platform::Button> closeButton;  // taps call HideShopList
    template <typename V>
    void Fields(V& v) {
        v("upgradeComponentTemplate", upgradeComponentTemplate);
        v("contentPosition", contentPosition);
        v("scrollRect", scrollRect);
        v("showAnimation", showAnimation);
        v("upgradeCostList", upgradeCostList, CostListFormat());
        v("closeButton", closeButton);
    }
    // The cost table file, relative to the scene file.
    struct CostListFormat {
        static void Read(const Platform::SceneNode& node, std::shared_ptr<const PeoplesUpgradeCostList>& out);
    };

    bool IsOpen() const { return _isOpen; }
    Morlun::Types::YieldSimpleEvent* WaitForUpgrade() const { return _waitForUpgrade.get(); }
    const std::vector<Platform::Ref<UpgradeComponent>>& UpgradeComponents() const { return _upgradeComponents; }

    // The upgrade manager is the workers manager's; a list without one stays empty.
    void Init(PeoplesUpgradeManager* upgradeManager, Control::StoragedResourcesControllerUI& resourceStorageController);
    // Lists the upgrades of a manager that came after Init (the workers are set up later); a list
    // that has its entries keeps them.
    void AttachUpgradeManager(PeoplesUpgradeManager& upgradeManager);
    void ShowShopList();
    void HideShopList();
    void UpdateList();

private:
    Platform::Routine CheckAvailableCost();

    bool _isOpen = false;
    Platform::Ref<Control::StoragedResourcesControllerUI> _storagesResources;
    std::unique_ptr<Morlun::Types::YieldSimpleEvent> _waitForUpgrade;
    std::vector<Platform::Ref<UpgradeComponent>> _upgradeComponents;
};

}  // namespace Game::UI::Screen
