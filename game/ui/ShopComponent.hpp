#pragma once

#include "game/buildings/BuildLevelInfo.hpp"
#include "game/ui/BaseVisualUIComponent.hpp"

#include <optional>

class BuildingHandler;

namespace Game::UI::Screen {

// An entry of the building list: the listed building's next level, and a tap orders it.
class ShopComponent final : public Platform::ComponentBase<ShopComponent, BaseVisualUIComponent> {
public:
    Platform::Ref<Platform::Button> button;  // taps call ClickShop
    template <typename V>
    void Fields(V& v) {
        BaseVisualUIComponent::Fields(v);
        v("button", button);
    }

    void Init(BuildingHandler& buildingHandler, bool isBlocked);
    void UpdateComponent();
    BuildingHandler* Handler() const { return _buildingHandler; }

protected:
    void OnUpdateButton(Platform::Text& buttonText) override;
    void OnClick() override;
    bool OnCheckAwailable() override;

private:
    BuildingHandler* _buildingHandler = nullptr;
    std::optional<BuildLevelInfo> _currentBuildLevelInfo;
};

}  // namespace Game::UI::Screen
