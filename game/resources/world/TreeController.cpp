/*
 * Plays a hit effect for each blow and, once the tree is empty, runs its regrowth: shrink, wait,
 * then MaxRecovery refills it and scales the visual back. A take by itself refills nothing.
 */
#include "game/resources/world/TreeController.hpp"

#include "game/audio/AudioLink.hpp"
#include "game/audio/SoundController.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/tween/Tween.hpp"

using namespace Platform;
using Game::Audio::SoundController;

void TreeController::OnTakeResource(Transform& peoplePosition, int, int) {
    PlayHitEffect(hitPSTemplate, hitPSSpawnPosition, punchForce, peoplePosition);
}

void TreeController::OnEmpty(Transform&) {
    SoundController::PlaySound(emptySound, true);
    if (Transform* visual = baseVisual.Get()) Tween::Scale(*visual, glm::vec3(0.0f), 0.5f);
    // The sequence can outlast the tree, so the callback holds a Ref and tests it before calling
    // MaxRecovery.
    Ref<TreeController> self(this);
    SequenceHandle regrow = Tween::Sequence();
    regrow.AppendInterval(_recoveryTime().RandomValue());
    regrow.AppendCallback([self] {
        if (self) self->MaxRecovery();
    });
}

void TreeController::MaxRecovery() {
    Recovery(_maxCapacity());
    SoundController::PlaySound(recoverySound, true);
    if (Transform* visual = baseVisual.Get()) Tween::Scale(*visual, glm::vec3(1.0f), 0.5f);
}
