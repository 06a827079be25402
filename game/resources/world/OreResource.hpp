#pragma once

#include "game/resources/world/BaseContiniouslyResource.hpp"
#include "platform/scene/Ref.hpp"
#include "platform/tween/TweenHandle.hpp"

// An ore deposit: refilled after every take that leaves something, shaken by each blow and
// straightened again a second later by one reusable tween.
class OreResource final : public Platform::ComponentBase<OreResource, BaseContiniouslyResource> {
public:
    Platform::Ref<Platform::Transform> baseVisual;
    float punchForce = 1.0f;
    float punchDuration = 0.3f;
    Platform::Ref<Platform::GameObject> hitPSTemplate;
    Platform::Ref<Platform::Transform> hitPSSpawnPosition;

    // A copy builds its own restore tween when it wakes.
    template <typename V>
    void Fields(V& v) {
        BaseContiniouslyResource::Fields(v);
        v("baseVisual", baseVisual);
        v("punchForce", punchForce);
        v("punchDuration", punchDuration, Platform::NotNegative());
        v("hitPSTemplate", hitPSTemplate);
        v("hitPSSpawnPosition", hitPSSpawnPosition);
    }

    void OnDestroy() override;

    const Platform::TweenHandle& RestoreTween() const { return _restoreTween; }

protected:
    void OnInit(int& currentCapacity) override;
    void OnRecovery(int, int) override {}
    void OnTakeResource(Platform::Transform& peoplePosition, int currentCapacity, int gettedResourceCount) override;
    void OnEmpty(Platform::Transform&) override {}

private:
    Platform::TweenHandle _restoreTween;
};
