/*
 * Places the rig by the tower's level and then follows OnUpgradeTower. Init jumps to the starting
 * point and subscribes; each later level-up starts a tween and its sound through
 * UpdateCameraPosition.
 */
#include "game/core/CameraController.hpp"

#include "game/audio/SoundController.hpp"
#include "game/buildings/WorldTower.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/tween/Tween.hpp"

#include <algorithm>

CameraController::~CameraController() {
    if (_tower) _tower->OnUpgradeTower.Remove(_subscription);
}

void CameraController::Init(WorldTower& wordTower) {
    // A placeholder tower counts as level 0, the first point.
    const int level = wordTower.IsPlaceholder() ? 0 : wordTower.BuildingLevel();
    if (!cameraPositions.empty()) {
        // With 5 points, level 7 starts at index 4, whereas UpdateCameraPosition ignores a level
        // out of range.
        const int index = std::clamp(level, 0, static_cast<int>(cameraPositions.size()) - 1);
        if (Platform::Transform* point = cameraPositions[static_cast<size_t>(index)].Get())
            GetTransform().SetPosition(point->Position());
    }
    // Drops the subscription of an earlier Init, so one level-up cannot start two moves.
    if (_tower) _tower->OnUpgradeTower.Remove(_subscription);
    _tower = Platform::Ref<WorldTower>(&wordTower);
    Platform::Ref<CameraController> self(this);
    _subscription = wordTower.OnUpgradeTower.Add([self](int newLevel) {
        if (self) self->UpdateCameraPosition(newLevel);
    });
}

void CameraController::UpdateCameraPosition(int newTowerLevel) {
    if (newTowerLevel < 0 || newTowerLevel >= static_cast<int>(cameraPositions.size())) return;
    Platform::Transform* point = cameraPositions[static_cast<size_t>(newTowerLevel)].Get();
    if (!point) return;
    Platform::Tween::Move(GetTransform(), point->Position(), cameraMoveTime).SetEase(Platform::Ease::InQuart);
    Game::Audio::SoundController::PlaySound(airSound, true);
}
