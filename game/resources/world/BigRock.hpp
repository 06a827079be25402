#pragma once

#include "game/resources/world/BaseContiniouslyResource.hpp"
#include "platform/scene/Ref.hpp"

// A big rock: refilled after every take that leaves something; each blow throws a burst of
// chips. Its shake settings are kept with the other sources' but not used.
class BigRock final : public Platform::ComponentBase<BigRock, BaseContiniouslyResource> {
public:
    Platform::Ref<Platform::Transform> baseVisual;
    float punchForce = 1.0f;
    float punchDuration = 0.3f;
    Platform::Ref<Platform::GameObject> hitPSTemplate;
    Platform::Ref<Platform::Transform> hitPSSpawnPosition;

    template <typename V>
    void Fields(V& v) {
        BaseContiniouslyResource::Fields(v);
        v("baseVisual", baseVisual);
        v("punchForce", punchForce);
        v("punchDuration", punchDuration);
        v("hitPSTemplate", hitPSTemplate);
        v("hitPSSpawnPosition", hitPSSpawnPosition);
    }

protected:
    void OnInit(int& currentCapacity) override { currentCapacity = _maxCapacity(); }
    void OnRecovery(int, int) override {}
    void OnTakeResource(Platform::Transform& peoplePosition, int currentCapacity, int gettedResourceCount) override;
    void OnEmpty(Platform::Transform&) override {}
};
