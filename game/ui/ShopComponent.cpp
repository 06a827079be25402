/*
 * Presents one building as a list entry that can be tapped to order it. UpdateComponent caches the
 * cost info of the building's level and passes level, icon and costs to the base class. The
 * overrides answer from that cache and from inherited state, so they depend on an update having
 * run.
 */
#include "game/ui/ShopComponent.hpp"

#include "game/buildings/BaseBuilding.hpp"
#include "game/buildings/BuildingHandler.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"

namespace Game::UI::Screen {

void ShopComponent::Init(BuildingHandler& buildingHandler, bool isBlocked) {
    _buildingHandler = &buildingHandler;
    if (Platform::Button* tap = button.Get()) {
        // The listener holds a Ref instead of this, so a tap that outlives the entry does nothing.
        Platform::Ref<ShopComponent> self(this);
        tap->OnClick.Add([self] {
            if (ShopComponent* entry = self.Get()) entry->ClickShop();
        });
    }
    BaseVisualUIComponent::Init(buildingHandler.BuildingName(), buildingHandler.BuildingSummary(), isBlocked);
}

void ShopComponent::UpdateComponent() {
    if (!_buildingHandler) return;
    const BaseBuilding* building = _buildingHandler->Building();
    int currentLevel = building ? building->BuildingLevel() : 0;
    _currentBuildLevelInfo = building ? building->GetCurrentLevelInfoCost() : std::nullopt;
    std::vector<ShownCost> required;
    if (_currentBuildLevelInfo) {
        for (const RequiredResourceCount& cost : _currentBuildLevelInfo->RequiredResources())
            required.push_back({cost.ResourceType(), cost.Count()});
    } else {
        // No level info, or no building at all, is passed on as level -1 with an empty cost list.
        currentLevel = -1;
    }
    BaseVisualUIComponent::UpdateComponent(currentLevel, _buildingHandler->SpriteIcon(), _buildingHandler->IconScale(),
                                           required);
}

bool ShopComponent::OnCheckAwailable() {
    return _currentBuildLevelInfo && _currentBuildLevelInfo->IsAwailable();
}

// The maximum is tested first, then an unmet condition. An available entry at level 0 reads
// "Build", at level 2 "Upgrade".
void ShopComponent::OnUpdateButton(Platform::Text& buttonText) {
    if (_maximumUpgrade)
        buttonText.text = "Maximum";
    else if (!_conditionAwailable)
        buttonText.text = _currentBuildLevelInfo ? _currentBuildLevelInfo->GetRequiredInfoText() : "Maximum";
    else
        buttonText.text = _lastLevel == 0 ? "Build" : "Upgrade";
}

void ShopComponent::OnClick() {
    if (_buildingHandler) _buildingHandler->SelectToBuilding();
}

}  // namespace Game::UI::Screen
