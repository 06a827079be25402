/*
 * Refills the rock from inside the take hook, which works because GetResource has already stored
 * the reduced amount by then.
 */
#include "game/resources/world/BigRock.hpp"

#include "platform/scene/GameObject.hpp"

using namespace Platform;

void BigRock::OnTakeResource(Transform& peoplePosition, int, int) {
    Recovery(_maxCapacity());
    PlayHitEffect(hitPSTemplate, hitPSSpawnPosition, punchForce, peoplePosition);
}
