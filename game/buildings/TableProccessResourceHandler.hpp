#pragma once

#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"
#include "platform/tween/TweenHandle.hpp"

#include <memory>
#include <string>

namespace Platform {
class Image;
class SceneNode;
class Text;
class UIAnimation;
}  // namespace Platform

class BuildRequiredResourceCountModule;
class ResourceIconList;

// One line of the construction table: the icon of a required resource, "{delivered}/{required}"
// and a fill bar that follows each landed unit. Cloned from the table's line template at the
// start of a construction and destroyed at the start of the next one.
//
// Scene settings: "resourceIconList" (the icon list file, relative to the scene file), "icon" and
// "baseProgress" (Images), "countText" (a Text), "hideAnimation" (a UIAnimation; its clip
// "hideAnimationClip", else its first clip, plays when the construction proper begins; without
// one the line is switched off then).
class TableProccessResourceHandler final : public Platform::ComponentBase<TableProccessResourceHandler> {
public:
    std::shared_ptr<const ResourceIconList> resourceIconList;
    Platform::Ref<Platform::Image> icon;
    Platform::Ref<Platform::Text> countText;
    Platform::Ref<Platform::Image> baseProgress;
    Platform::Ref<Platform::UIAnimation> hideAnimation;
    std::string hideAnimationClip;

    // A clone starts with no requirement and no tween of its own.
    template <typename V>
    void Fields(V& v) {
        v("resourceIconList", resourceIconList, IconListFormat());
        v("icon", icon);
        v("countText", countText);
        v("baseProgress", baseProgress);
        v("hideAnimation", hideAnimation);
        v("hideAnimationClip", hideAnimationClip);
    }
    // The icon list file, relative to the scene file.
    struct IconListFormat {
        static void Read(const Platform::SceneNode& node, std::shared_ptr<const ResourceIconList>& out);
    };

    void Init(BuildRequiredResourceCountModule& resourceCountModule);
    // After each landed unit: currentFill is the requirement's delivered count.
    void FillChange(BuildRequiredResourceCountModule* module, int currentFill);
    void HideContent();

    int Maximum() const { return _maximum; }

private:
    Platform::TweenHandle _progressTween;
    int _maximum = 0;
};
