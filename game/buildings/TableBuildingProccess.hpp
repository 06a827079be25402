#pragma once

#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"
#include "platform/tween/TweenHandle.hpp"

#include <memory>
#include <vector>

namespace Platform {
class Transform;
class UIAnimation;
}  // namespace Platform

class BuildRequiredResourceCountModule;
class TableProccessResourceHandler;

// The table floating over a building site: one line per required resource while workers bring
// them, then a progress bar whose tween times the construction (the building completes its level
// when that tween ends). It turns to face the main camera every physics step.
//
// Scene settings: "contentPosition" (parent of the lines), "resourceHandlerTemplate" (the line
// template), "showAnimation" (a UIAnimation with the clips "ShowTable", "BuildProccess",
// "HideTable"), "baseBuildProgress" (the bar, scaled along X from 0 to 1), "buildTimeLevels"
// (build-time factor per craft-speed upgrade level).
class TableBuildingProccess final : public Platform::ComponentBase<TableBuildingProccess> {
public:
    Platform::Ref<Platform::Transform> contentPosition;
    Platform::Ref<TableProccessResourceHandler> resourceHandlerTemplate;
    Platform::Ref<Platform::UIAnimation> showAnimation;
    Platform::Ref<Platform::Transform> baseBuildProgress;
    std::vector<float> buildTimeLevels;

    // A clone has no lines of its own.
    template <typename V>
    void Fields(V& v) {
        v("contentPosition", contentPosition);
        v("resourceHandlerTemplate", resourceHandlerTemplate);
        v("showAnimation", showAnimation);
        v("baseBuildProgress", baseBuildProgress);
        v("buildTimeLevels", buildTimeLevels, Platform::Validate(&TableBuildingProccess::CheckFactors));
    }
    // Empty when every factor is positive, else which one is not.
    static std::string CheckFactors(const std::vector<float>& factors);

    void Init(const std::vector<std::shared_ptr<BuildRequiredResourceCountModule>>& requiredResources);
    // Runs the progress bar for buildTime x the craft-speed factor, linearly; returns its tween.
    Platform::TweenHandle Build(float buildTime);
    void HideTable();
    float GetBuildTimeReduce() const;

    const std::vector<Platform::Ref<TableProccessResourceHandler>>& CurrentLines() const { return _currentLines; }

    void FixedUpdate() override;

private:
    void PlayClip(const char* clipName);

    std::vector<Platform::Ref<TableProccessResourceHandler>> _currentLines;
};
