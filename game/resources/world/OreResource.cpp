#include "game/resources/world/OreResource.hpp"

#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneFile.hpp"
#include "platform/tween/Tween.hpp"

using namespace Platform;

OreResource::OreResource(const OreResource& other)
    : ComponentBase<OreResource, BaseContiniouslyResource>(other),
      baseVisual(other.baseVisual),
      punchForce(other.punchForce),
      punchDuration(other.punchDuration),
      hitPSTemplate(other.hitPSTemplate),
      hitPSSpawnPosition(other.hitPSSpawnPosition) {}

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
        glm::vec3 toWorker = peoplePosition.Position() - GetTransform().Position();
        if (glm::dot(toWorker, toWorker) > 1e-12f)
            Tween::PunchRotation(*visual, glm::normalize(toWorker) * punchForce, punchDuration, 5, 1.0f);
    }
    PlayHitEffect(hitPSTemplate, hitPSSpawnPosition, punchForce, peoplePosition);
}

void OreResource::OnDestroy() {
    _restoreTween.Kill();
}

void OreResource::Load(const SceneNode& node) {
    LoadBase(node);
    node.GetRef("baseVisual", baseVisual);
    punchForce = node.GetFloat("punchForce", punchForce);
    punchDuration = node.GetFloat("punchDuration", punchDuration);
    if (punchDuration < 0) node.Fail("punchDuration must not be negative");
    node.GetRef("hitPSTemplate", hitPSTemplate);
    node.GetRef("hitPSSpawnPosition", hitPSSpawnPosition);
}
