#pragma once

#include "game/ui/ShopComponent.hpp"
#include "platform/core/Event.hpp"
#include "platform/routine/Routine.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Fields.hpp"
#include "platform/scene/Ref.hpp"

#include <vector>

class BaseBuilding;
class BuildingHandler;
class BuildingsManager;

namespace Platform {
class Button;
class ScrollRect;
class Transform;
class UIAnimation;
}  // namespace Platform

namespace Game::UI::Screen {

// The list of buildings to build or upgrade next. One build runs at a time: from the order until
// the building has completed and can take a new order, every entry is blocked.
class BuildingListScreenUI final : public Platform::ComponentBase<BuildingListScreenUI> {
public:
    Platform::Ref<ShopComponent> shopComponentTemplate;
    Platform::Ref<Platform::Transform> contentPosition;
    Platform::Ref<Platform::ScrollRect> scrollRect;
    Platform::Ref<Platform::UIAnimation> showAnimation;
    Platform::Ref<Platform::Button> closeButton;  // taps call HideShopList
    template <typename V>
    void Fields(V& v) {
        v("shopComponentTemplate", shopComponentTemplate);
        v("contentPosition", contentPosition);
        v("scrollRect", scrollRect);
        v("showAnimation", showAnimation);
        v("closeButton", closeButton);
    }

    Platform::Event<> OnStartBuild;
    Platform::Event<> OnCompleteBuild;
    bool IsOpen() const { return _isOpen; }
    bool IsBlocked() const { return _blocked; }
    const std::vector<Platform::Ref<ShopComponent>>& ShopComponents() const { return _shopComponents; }

    void Init(BuildingsManager& buildingsManager);
    void ShowShopList();
    void HideShopList();
    void UpdateList();

private:
    void BlockBuildList(BaseBuilding& building);
    void UnlockBuildList(BuildingHandler& completedBuildingHandler);
    Platform::Routine CheckAvailable();
    Platform::Routine UnlockWhenReady();

    bool _isOpen = false;
    bool _blocked = false;
    Platform::Ref<BaseBuilding> _completed;  // the building that completed last
    bool _unlockPending = false;
    Platform::Event<bool> _onBlocked;
    Platform::Ref<BuildingsManager> _buildingsManager;
    std::vector<Platform::Ref<ShopComponent>> _shopComponents;
};

}  // namespace Game::UI::Screen
