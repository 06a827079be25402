/*
 * Refills an ore deposit at each take and animates the blow. The straightening tween is built once
 * in OnInit, left paused, restarted by each take and ended in OnDestroy.
 */
#include "game/resources/world/OreResource.hpp"

#include "platform/scene/GameObject.hpp"
#include "platform/tween/Tween.hpp"

using namespace Platform;

void OreResource::OnInit(int& currentCapacity) {
    currentCapacity = _maxCapacity();
    if (Transform* visual = baseVisual.Get()) {
        // Kept after completing so that every take can restart it, delay included.
        _restoreTween = Tween::LocalRotate(*visual, glm::vec3(0.0f), 0.5f)
                            .SetEase(Ease::InBounce)
                            .SetDelay(1.0f)
                            .SetAutoKill(false);
        _restoreTween.Pause();
    }
}

void OreResource::OnTakeResource(Transform& peoplePosition, int, int) {
    Recovery(_maxCapacity());
    _restoreTween.Restart(true);
    if (Transform* visual = baseVisual.Get()) {
        // A worker standing exactly on the deposit gives a zero vector, which cannot be
        // normalized, so the squared length is tested first and the shake skipped.
        glm::vec3 toWorker = peoplePosition.Position() - GetTransform().Position();
        if (glm::dot(toWorker, toWorker) > 1e-12f)
            Tween::PunchRotation(*visual, glm::normalize(toWorker) * punchForce, punchDuration, 5, 1.0f);
    }
    PlayHitEffect(hitPSTemplate, hitPSSpawnPosition, punchForce, peoplePosition);
}

void OreResource::OnDestroy() {
    // With auto-kill off, completing does not end the tween, so it is killed here.
    _restoreTween.Kill();
}
