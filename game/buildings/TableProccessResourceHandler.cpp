/*
 * Shows one required resource as a line with an icon, a fraction text and a progress bar. Init
 * must run first: it fills in the icon, reads the maximum once, prepares the bar's tween and
 * subscribes to the requirement's fill changes. Each change then goes to FillChange, which moves
 * the bar and rewrites the text against that stored maximum.
 */
#include "game/buildings/TableProccessResourceHandler.hpp"

#include "game/buildings/BuildRequiredResourceCountModule.hpp"
#include "game/types/Extansions.hpp"
#include "game/types/ResourceIconList.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneFile.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UIAnimation.hpp"

void TableProccessResourceHandler::IconListFormat::Read(const Platform::SceneNode& node,
                                                        std::shared_ptr<const ResourceIconList>& out) {
    // The list's path is relative to the folder of the scene file. With no slash in the source
    // name, find_last_of gives npos, which wraps to 0 after adding 1, so the folder is empty and
    // the path is used as written.
    std::string folder = node.SourceName().substr(0, node.SourceName().find_last_of('/') + 1);
    auto list = ResourceIconList::LoadFile(folder + node.AsString());
    if (!list) node.Fail(list.Error());
    out = std::make_shared<const ResourceIconList>(std::move(list).Value());
}

void TableProccessResourceHandler::Init(BuildRequiredResourceCountModule& resourceCountModule) {
    if (Platform::Image* image = icon.Get()) {
        if (resourceIconList) {
            const ResourceIcon& found = resourceIconList->GetIconByType(resourceCountModule.GetResourceType());
            image->sprite = found.Icon();
            image->GetTransform().SetLocalScale(glm::vec3(found.CorrectSize()));
        }
    }
    // The line may go before its requirement (a new construction replaces the lines).
    Platform::Ref<TableProccessResourceHandler> self(this);
    resourceCountModule.OnFillChange.Add([self](BuildRequiredResourceCountModule* module, int currentFill) {
        if (TableProccessResourceHandler* line = self.Get()) line->FillChange(module, currentFill);
    });
    _maximum = resourceCountModule.MaxCapacity();
    if (Platform::Text* text = countText.Get()) text->text = Morlun::Types::Extansions::ToFormatFraction(0, _maximum);
    if (Platform::Image* bar = baseProgress.Get()) {
        bar->fillAmount = 0.0f;
        Platform::Ref<Platform::Image> target(bar);
        // One tween is made here, paused, and reused for every change. Auto-kill is off so that it
        // survives its own end and can be restarted.
        _progressTween = Platform::Tween::To<float>([target] { return target ? target->fillAmount : 0.0f; },
                                                    [target](float value) {
                                                        if (target) target->fillAmount = value;
                                                    },
                                                    0.0f, 0.3f)
                             .SetEase(Platform::Ease::Linear)
                             .SetTarget(bar)
                             .SetAutoKill(false)
                             .Pause();
    }
}

void TableProccessResourceHandler::FillChange(BuildRequiredResourceCountModule* module, int currentFill) {
    (void)module;
    if (Platform::Image* bar = baseProgress.Get()) {
        // With 3 of 4 delivered the bar aims at 0.75; a maximum of 0 counts as full, which also
        // avoids dividing by zero.
        float end = _maximum > 0 ? static_cast<float>(currentFill) / static_cast<float>(_maximum) : 1.0f;
        // Starting from the fill now on screen lets a delivery that lands mid-tween carry on
        // without a jump.
        _progressTween.ChangeValues(bar->fillAmount, end);
        _progressTween.Restart();
    }
    if (Platform::Text* text = countText.Get())
        text->text = Morlun::Types::Extansions::ToFormatFraction(currentFill, _maximum);
}

void TableProccessResourceHandler::HideContent() {
    Platform::UIAnimation* animation = hideAnimation.Get();
    // Without a clip the line goes at once, so a finished line never stays over the building.
    if (!animation || animation->clips.empty()) {
        GetGameObject().SetActive(false);
        return;
    }
    // With no clip name set, the animation's first clip plays; the check above guarantees there is
    // one.
    animation->Play(hideAnimationClip.empty() ? animation->clips.front().name : hideAnimationClip);
}
