#pragma once

#include "game/audio/AudioLink.hpp"
#include "game/resources/world/BaseContiniouslyResource.hpp"
#include "platform/scene/Ref.hpp"

// A tree: chopped down to nothing, it shrinks away and after a delay drawn from recoveryTime
// grows back whole; it never recovers partly.
class TreeController final : public Platform::ComponentBase<TreeController, BaseContiniouslyResource> {
public:
    Platform::Ref<Platform::Transform> baseVisual;
    float punchForce = 1.0f;
    // Kept with the other sources' settings; the tree does not shake.
    float punchDuration = 0.3f;
    Platform::Ref<Platform::GameObject> hitPSTemplate;
    Platform::Ref<Platform::Transform> hitPSSpawnPosition;
    Platform::Ref<Game::Audio::AudioLink> recoverySound;
    Platform::Ref<Game::Audio::AudioLink> emptySound;

    template <typename V>
    void Fields(V& v) {
        BaseContiniouslyResource::Fields(v);
        v("baseVisual", baseVisual);
        v("punchForce", punchForce);
        v("punchDuration", punchDuration);
        v("hitPSTemplate", hitPSTemplate);
        v("hitPSSpawnPosition", hitPSSpawnPosition);
        v("recoverySound", recoverySound);
        v("emptySound", emptySound);
    }

protected:
    void OnInit(int& currentCapacity) override { currentCapacity = _maxCapacity(); }
    void OnRecovery(int, int) override {}
    void OnTakeResource(Platform::Transform& peoplePosition, int currentCapacity, int gettedResourceCount) override;
    void OnEmpty(Platform::Transform& peoplePosition) override;

private:
    void MaxRecovery();
};
