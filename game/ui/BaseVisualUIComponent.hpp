#pragma once

#include "game/buildings/TableProccessResourceHandler.hpp"
#include "game/types/ResourceIconList.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Fields.hpp"
#include "platform/scene/Ref.hpp"

#include <memory>
#include <string>
#include <vector>

namespace Platform {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace Platform

namespace Game::UI::Screen {

// One cost line of a list entry: the resource's icon and the count.
class ShopResourceCost final : public Platform::ComponentBase<ShopResourceCost> {
public:
    Platform::Ref<Platform::Image> icon;
    Platform::Ref<Platform::Text> count;
    template <typename V>
    void Fields(V& v) {
        v("icon", icon);
        v("count", count);
    }
    void Init(const ResourceIcon& iconSetting, int cost);
};

// A requirement as a list entry shows it.
struct ShownCost {
    ResourceType type = ResourceType::Wood;
    int count = 0;
};

// One entry of a list screen: picture, name, summary, level, cost lines and a button whose
// caption says what a tap does. The concrete entry decides when it may be used and what a tap
// does; a blocked or unusable entry shows its blocking overlay, which also takes the tap.
class BaseVisualUIComponent : public Platform::Component {
public:
    Platform::Ref<Platform::Image> icon;
    Platform::Ref<Platform::Text> header;
    Platform::Ref<Platform::Text> summary;
    Platform::Ref<Platform::Text> currentLevelText;
    Platform::Ref<Platform::Text> buttonsText;
    Platform::Ref<Platform::GameObject> awailableVisual;
    Platform::Ref<Platform::GameObject> notAwailableVisual;
    Platform::Ref<Platform::GameObject> block;
    Platform::Ref<ShopResourceCost> shopResourceCostTemplate;
    Platform::Ref<Platform::Transform> costPosition;
    std::shared_ptr<const ResourceIconList> resourceIconList;
    template <typename V>
    void Fields(V& v) {
        v("icon", icon);
        v("header", header);
        v("summary", summary);
        v("currentLevelText", currentLevelText);
        v("buttonsText", buttonsText);
        v("awailableVisual", awailableVisual);
        v("notAwailableVisual", notAwailableVisual);
        v("block", block);
        v("shopResourceCostTemplate", shopResourceCostTemplate);
        v("costPosition", costPosition);
        v("resourceIconList", resourceIconList, TableProccessResourceHandler::IconListFormat());
    }

    void Init(const std::string& componentName, const std::string& componentSummary, bool isBlocked);
    void SetBlock(bool blocked);
    void UpdateComponent(int currentLevel, const std::string& spriteIcon, float iconScale,
                         const std::vector<ShownCost>& requiredResources);
    // Bound to the entry's button.
    void ClickShop() { OnClick(); }

    bool IsBlocked() const { return _isBlocked; }
    bool MaximumUpgrade() const { return _maximumUpgrade; }
    bool ConditionAwailable() const { return _conditionAwailable; }
    int LastLevel() const { return _lastLevel; }
    const std::vector<Platform::Ref<ShopResourceCost>>& LastResourcesCosts() const { return _lastResourcesCosts; }

protected:
    virtual void OnUpdateButton(Platform::Text& buttonText) = 0;
    virtual void OnClick() = 0;
    virtual bool OnCheckAwailable() = 0;

    bool _isBlocked = false;
    bool _maximumUpgrade = false;
    bool _conditionAwailable = false;
    int _lastLevel = -100;

private:
    void CheckBlockState();
    void SetIcon(const std::string& spriteIcon, float iconScale);
    std::vector<Platform::Ref<ShopResourceCost>> _lastResourcesCosts;
};

}  // namespace Game::UI::Screen
