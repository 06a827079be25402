#include "game/resources/world/BigRock.hpp"

#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneFile.hpp"

using namespace Platform;

void BigRock::OnTakeResource(Transform& peoplePosition, int, int) {
    Recovery(_maxCapacity());
    PlayHitEffect(hitPSTemplate, hitPSSpawnPosition, punchForce, peoplePosition);
}

void BigRock::Load(const SceneNode& node) {
    LoadBase(node);
    node.GetRef("baseVisual", baseVisual);
    punchForce = node.GetFloat("punchForce", punchForce);
    punchDuration = node.GetFloat("punchDuration", punchDuration);
    node.GetRef("hitPSTemplate", hitPSTemplate);
    node.GetRef("hitPSSpawnPosition", hitPSSpawnPosition);
}
