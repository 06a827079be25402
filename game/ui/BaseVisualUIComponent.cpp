/*
 * Fills one entry of a list screen and switches it between its usable and unusable looks.
 * UpdateComponent rebuilds the icon, level text and cost lines when the level changes, and asks
 * the derived class for availability and the button caption. The block, the condition and the
 * maximum are kept as flags, which Init, SetBlock and UpdateComponent pass on to the visuals by
 * calling CheckBlockState after changing them.
 */
#include "game/ui/BaseVisualUIComponent.hpp"

#include "game/types/Extansions.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiAtlas.hpp"
#include "platform/ui/UiSystem.hpp"

namespace Game::UI::Screen {

void ShopResourceCost::Init(const ResourceIcon& iconSetting, int cost) {
    if (Platform::Image* image = icon.Get()) {
        image->sprite = iconSetting.Icon();
        image->GetTransform().SetLocalScale(glm::vec3(iconSetting.CorrectSize()));
    }
    if (Platform::Text* text = count.Get()) text->text = Morlun::Types::Extansions::ToFormatString(cost);
}

void BaseVisualUIComponent::Init(const std::string& componentName, const std::string& componentSummary,
                                 bool isBlocked) {
    if (Platform::Text* text = header.Get()) text->text = componentName;
    if (Platform::Text* text = summary.Get()) text->text = componentSummary;
    _isBlocked = isBlocked;
    CheckBlockState();
}

void BaseVisualUIComponent::SetBlock(bool blocked) {
    _isBlocked = blocked;
    CheckBlockState();
}

void BaseVisualUIComponent::SetIcon(const std::string& spriteIcon, float iconScale) {
    if (Platform::Image* image = icon.Get()) {
        // A picture the atlas does not have yet keeps the template's, not a blank square.
        Platform::UiSystem* ui = Platform::Engine::Current().FindService<Platform::UiSystem>();
        // Without a UI system the name cannot be looked up and is taken as it is. The scale below
        // applies even when the old picture stays.
        if (!spriteIcon.empty() && (!ui || ui->Atlas().FindSprite(spriteIcon))) image->sprite = spriteIcon;
        image->GetTransform().SetLocalScale(glm::vec3(iconScale));
    }
}

void BaseVisualUIComponent::UpdateComponent(int currentLevel, const std::string& spriteIcon, float iconScale,
                                            const std::vector<ShownCost>& requiredResources) {
    // Once the maximum was reached, later calls change nothing, whatever level they pass.
    if (_maximumUpgrade) return;
    // _lastLevel starts at -100, so a first call with 0 or -1 counts as a change. New costs or a
    // new icon at an unchanged level are not picked up.
    if (currentLevel != _lastLevel) {
        _lastLevel = currentLevel;
        // Clearing the list alone would leave the old line objects standing beside the new ones.
        for (const Platform::Ref<ShopResourceCost>& line : _lastResourcesCosts)
            if (ShopResourceCost* cost = line.Get()) Platform::Destroy(cost->GetGameObject());
        _lastResourcesCosts.clear();
        SetIcon(spriteIcon, iconScale);
        // Level -1 marks the maximum; no cost lines are built for it.
        if (_lastLevel == -1) {
            if (Platform::Text* text = currentLevelText.Get()) text->text = "lvl:max";
            _maximumUpgrade = true;
        } else {
            if (Platform::Text* text = currentLevelText.Get()) text->text = "lvl:" + std::to_string(_lastLevel);
            const ShopResourceCost* prototype = shopResourceCostTemplate.Get();
            for (const ShownCost& required : requiredResources) {
                if (!prototype) break;
                ShopResourceCost& line = Platform::Instantiate(*prototype, costPosition.Get());
                // Switched on explicitly, so the template itself can stay inactive in the scene.
                line.GetGameObject().SetActive(true);
                if (resourceIconList)
                    line.Init(resourceIconList->GetIconByType(required.type), required.count);
                else
                    line.Init(ResourceIcon(required.type, ""), required.count);
                _lastResourcesCosts.emplace_back(&line);
            }
        }
    }
    // Asked on every call, as availability can change within a level, and stored first so that
    // OnUpdateButton can read it.
    _conditionAwailable = OnCheckAwailable();
    if (Platform::Text* text = buttonsText.Get()) OnUpdateButton(*text);
    CheckBlockState();
}

// The condition starts out false, so after Init alone an entry shows as unusable until
// UpdateComponent has run.
void BaseVisualUIComponent::CheckBlockState() {
    const bool usable = !_isBlocked && _conditionAwailable && !_maximumUpgrade;
    if (Platform::GameObject* object = awailableVisual.Get()) object->SetActive(usable);
    if (Platform::GameObject* object = notAwailableVisual.Get()) object->SetActive(!usable);
    if (Platform::GameObject* object = block.Get()) object->SetActive(!usable);
}

}  // namespace Game::UI::Screen
