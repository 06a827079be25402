#pragma once

#include "game/buildings/BuildingVisualStage.hpp"
#include "platform/tween/TweenHandle.hpp"

#include <glm/glm.hpp>

#include <vector>

namespace Platform {
class Transform;
}

class BaseResource;
class ResourcePosition;

// One authored level of a storage: its slots and, optionally, a lid that opens while workers
// use the storage and closes a moment after the last of them has left.
//
// Scene settings (besides the stage's own): "resourcePositions" (slots in fill order),
// "upperTtransform" (the lid), "timeBeforeClose" (1 s), "openRotation" ([90, 0, 0]) and
// "closeRotation" ([0, 0, 0]), local Euler angles.
class StorageStage : public Platform::ComponentBase<StorageStage, BuildingVisualStage> {
public:
    std::vector<Platform::Ref<::ResourcePosition>> resourcePositions;
    Platform::Ref<Platform::Transform> upperTtransform;
    float timeBeforeClose = 1.0f;
    glm::vec3 openRotation{90.0f, 0.0f, 0.0f};
    glm::vec3 closeRotation{0.0f};

    // A clone has no lid tween and no pending close of its own.
    template <typename V>
    void Fields(V& v) {
        BuildingVisualStage::Fields(v);
        v("resourcePositions", resourcePositions);
        v("upperTtransform", upperTtransform);
        v("timeBeforeClose", timeBeforeClose);
        v("openRotation", openRotation);
        v("closeRotation", closeRotation);
    }

    // Shows or hides the stage and puts up to one new unit (from the template) in each slot, at
    // once; returns how many of resourceCount did not fit.
    int Init(bool isActive, int resourceCount, const BaseResource* resourceTemplate);
    void SetOpenState(bool open);

    const std::vector<Platform::Ref<::ResourcePosition>>& ResourcePositions() const { return resourcePositions; }
    bool IsOpen() const { return _isOpen; }

private:
    void TurnLid(const glm::vec3& rotation);

    static constexpr float kLidTurnTime = 0.5f;

    Platform::TweenHandle _lidTween;
    Platform::TweenHandle _closeWait;
    bool _isOpen = false;
};
