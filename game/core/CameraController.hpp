#pragma once

#include "platform/core/Event.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Fields.hpp"
#include "platform/scene/Ref.hpp"

#include <vector>

namespace Game::Audio {
class AudioLink;
}
namespace Platform {
class Transform;
}
class WorldTower;

// Moves its own object (the camera rig; the camera is a child) to the vantage point of the
// tower's level: at once when the game starts, with a quartic ease-in at every tower level-up.
// A level beyond the last point leaves the rig where it is.
//
// Scene settings: "cameraMoveTime" (seconds, default 2), "cameraPositions" (one point per tower
// level, index = level), "airSound" (played at the start of each move).
class CameraController final : public Platform::ComponentBase<CameraController> {
public:
    float cameraMoveTime = 2.0f;
    std::vector<Platform::Ref<Platform::Transform>> cameraPositions;
    Platform::Ref<Game::Audio::AudioLink> airSound;

    template <typename V>
    void Fields(V& v) {
        v("cameraMoveTime", cameraMoveTime, Platform::NotNegative());
        v("cameraPositions", cameraPositions);
        v("airSound", airSound);
    }

    ~CameraController() override;

    void Init(WorldTower& wordTower);
    void UpdateCameraPosition(int newTowerLevel);

private:
    Platform::Ref<WorldTower> _tower;
    Platform::Event<int>::Handle _subscription;
};
