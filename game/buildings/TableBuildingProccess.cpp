/*
 * Shows the construction table: Init replaces its lines with one per requirement, Build hides
 * their content and times the construction, and HideTable puts it away. The tween returned by
 * Build is the construction clock, shortened by the craft speed level. While the table exists,
 * FixedUpdate keeps it turned to the main camera.
 */
#include "game/buildings/TableBuildingProccess.hpp"

#include "game/buildings/BuildRequiredResourceCountModule.hpp"
#include "game/buildings/TableProccessResourceHandler.hpp"
#include "game/people/upgrades/PeoplesUpgradeManager.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/UIAnimation.hpp"

#include <algorithm>

std::string TableBuildingProccess::CheckFactors(const std::vector<float>& factors) {
    // Written as a negated test so that NaN is rejected as well as zero and negative numbers.
    for (size_t i = 0; i < factors.size(); ++i)
        if (!(factors[i] > 0.0f)) return "factor " + std::to_string(i) + " must be a positive number";
    return "";
}

void TableBuildingProccess::Init(
    const std::vector<std::shared_ptr<BuildRequiredResourceCountModule>>& requiredResources) {
    // The old lines are destroyed first, so a repeated Init does not pile up lines.
    for (const auto& line : _currentLines)
        if (TableProccessResourceHandler* old = line.Get()) Platform::Destroy(old->GetGameObject());
    _currentLines.clear();
    const TableProccessResourceHandler* lineTemplate = resourceHandlerTemplate.Get();
    Platform::Transform* parent = contentPosition.Get() ? contentPosition.Get() : &GetTransform();
    for (const auto& requirement : requiredResources) {
        // Without a template the table has no lines; null requirements are skipped.
        if (!lineTemplate || !requirement) continue;
        TableProccessResourceHandler& line = Platform::Engine::Current().Instantiate(*lineTemplate, parent);
        line.Init(*requirement);
        _currentLines.emplace_back(&line);
    }
    // Without clips the table shows by being switched on, and hides by being switched off.
    if (!showAnimation) GetGameObject().SetActive(true);
    // Does nothing when no animation is set, as PlayClip checks for it.
    PlayClip("ShowTable");
}

Platform::TweenHandle TableBuildingProccess::Build(float buildTime) {
    for (const auto& line : _currentLines)
        if (TableProccessResourceHandler* handler = line.Get()) handler->HideContent();
    PlayClip("BuildProccess");
    const float duration = GetBuildTimeReduce() * buildTime;
    if (Platform::Transform* bar = baseBuildProgress.Get()) {
        // The bar grows along x from 0 to full size at a linear rate, so its length shows the
        // share of time passed.
        bar->SetLocalScale(glm::vec3(0.0f, 1.0f, 1.0f));
        return Platform::Tween::Scale(*bar, glm::vec3(1.0f), duration).SetEase(Platform::Ease::Linear);
    }
    // Without a bar the construction is still timed, by a tween of nothing.
    return Platform::Tween::Float(0.0f, 1.0f, duration, [](float) {}).SetEase(Platform::Ease::Linear).SetTarget(this);
}

void TableBuildingProccess::HideTable() {
    // With an animation the object stays active here and the clip does the hiding.
    if (!showAnimation) {
        GetGameObject().SetActive(false);
        return;
    }
    PlayClip("HideTable");
}

float TableBuildingProccess::GetBuildTimeReduce() const {
    if (buildTimeLevels.empty()) return 1.0f;
    const int last = static_cast<int>(buildTimeLevels.size()) - 1;
    // Levels outside the list use its nearest end: with factors 1.0, 0.8 and 0.6, level 5 takes
    // index 2, and a 10 s construction lasts 6 s. An empty list leaves the time unchanged.
    const int level = std::clamp(PeoplesUpgradeManager::SpeedCraftLevel(), 0, last);
    return buildTimeLevels[static_cast<size_t>(level)];
}

void TableBuildingProccess::FixedUpdate() {
    Platform::Camera* camera = Platform::Camera::Main();
    if (!camera) return;
    const Platform::Transform& view = camera->GetTransform();
    // Using the camera's own up direction keeps the table level on screen when the camera is
    // tilted.
    GetTransform().LookAt(view.Position(), view.Up());
}

void TableBuildingProccess::PlayClip(const char* clipName) {
    if (Platform::UIAnimation* animation = showAnimation.Get()) animation->Play(clipName);
}
