/*
 * Shows one visual step of a building, either plainly through Init or with an animation and
 * particles through Activate. Derived stages change the animation by overriding OnActivate, while
 * Activate itself keeps the flag and the particles.
 */
#include "game/buildings/BuildingVisualStage.hpp"

#include "platform/render/ParticleSystem.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/UIAnimation.hpp"

void BuildingVisualStage::Init(bool isActive) {
    _isActive = isActive;
    if (Platform::GameObject* shown = visual.Get()) shown->SetActive(isActive);
}

void BuildingVisualStage::Activate() {
    _isActive = true;
    OnActivate();
    for (const auto& particles : particleSystems)
        if (Platform::ParticleSystem* system = particles.Get()) system->Play();
}

void BuildingVisualStage::OnActivate() {
    Platform::GameObject* shown = visual.Get();
    Platform::UIAnimation* animation = showAnimation.Get();
    // An animation component without clips counts as none, which keeps front() valid and falls
    // through to the scale tween.
    if (animation && !animation->clips.empty()) {
        if (shown) shown->SetActive(true);
        animation->Play(showAnimationClip.empty() ? animation->clips.front().name : showAnimationClip);
        return;
    }
    if (!shown) return;
    Platform::Transform& transform = shown->GetTransform();
    // The scale is zeroed before the object is switched on, so it is not seen at full size before
    // the tween grows it.
    transform.SetLocalScale(glm::vec3(0.0f));
    shown->SetActive(true);
    Platform::Tween::Scale(transform, 1.0f, 0.7f).SetEase(Platform::Ease::InBounce);
}

void BuildingVisualStage::Hide() {
    // This switches off the whole stage object, not just visual, and leaves IsActive as it was.
    GetGameObject().SetActive(false);
}

Platform::GameObject* BuildingVisualStage::ResourcePosition() const {
    Platform::GameObject* anchor = baseResourcePosition.Get();
    return anchor ? anchor : &GetGameObject();
}
