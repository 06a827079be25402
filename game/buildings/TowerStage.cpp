/*
 * Takes a tower floor out of sight, either by deactivating its visual or by tweening its scale to
 * zero.
 */
#include "game/buildings/TowerStage.hpp"

#include "platform/scene/GameObject.hpp"
#include "platform/tween/Tween.hpp"

void TowerStage::InitHide() {
    if (Platform::GameObject* shown = visual.Get()) shown->SetActive(false);
}

void TowerStage::Hide() {
    Platform::GameObject* shown = visual.Get();
    if (!shown) return;
    Platform::Tween::Scale(shown->GetTransform(), 0.0f, 0.7f).SetEase(Platform::Ease::Linear);
}
