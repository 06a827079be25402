#pragma once

#include "platform/render/ParticleSystem.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"
#include "platform/ui/UIAnimation.hpp"

#include <string>
#include <vector>

namespace Platform {
class GameObject;
}  // namespace Platform

// One visual step of a building that changes its look by level (a storage's shelf, a tower's
// floor). Kinds of buildings derive their own stages from it.
//
// Scene settings: "visual" (object shown when built), "baseResourcePosition" (the anchor parent
// while this stage is being built; the stage's own object when not set), "showAnimation" (a
// UIAnimation whose first clip, or "showAnimationClip", is played when the stage is shown),
// "particleSystems".
class BuildingVisualStage : public Platform::ComponentBase<BuildingVisualStage> {
public:
    Platform::Ref<Platform::GameObject> visual;
    Platform::Ref<Platform::GameObject> baseResourcePosition;
    Platform::Ref<Platform::UIAnimation> showAnimation;
    std::string showAnimationClip;
    std::vector<Platform::Ref<Platform::ParticleSystem>> particleSystems;

    template <typename V>
    void Fields(V& v) {
        v("visual", visual);
        v("baseResourcePosition", baseResourcePosition);
        v("showAnimation", showAnimation);
        v("showAnimationClip", showAnimationClip);
        v("particleSystems", particleSystems);
    }

    void Init(bool isActive);
    // Called when the level that brings this stage starts to be built.
    virtual void StartBuilding() {}
    // The stage is built: shown with its animation and its particle effects.
    void Activate();
    // Hides the stage's own object (a higher stage has replaced it).
    void Hide();

    Platform::GameObject* ResourcePosition() const;
    bool IsActive() const { return _isActive; }

protected:
    virtual void OnActivate();

    bool _isActive = false;
};
