/*
 * Hands out rest positions from a position creator, which Awake looks up and initialises, or the
 * camp's own position when there is none.
 */
#include "game/buildings/Camp.hpp"

#include "game/types/RandomPositionGetterObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/scene/GameObject.hpp"

void Camp::Awake() {
    // A creator set in the scene wins; the one on this object is only the fallback.
    if (!randomPositionCreator)
        randomPositionCreator = GetGameObject().GetComponent<Morlun::Types::RandomPositionGetterObject>();
    if (auto* creator = randomPositionCreator.Get())
        creator->Init();
    else
        Platform::Log::Error("Camp " + Name() + ": no randomPositionCreator; workers rest at the camp itself");
}

Morlun::Types::MoveTargetPoint Camp::GetRandomPosition() {
    if (auto* creator = randomPositionCreator.Get()) return creator->GetRandomPosition();
    // The same point serves as both arguments of the target.
    const glm::vec3 here = GetTransform().Position();
    return Morlun::Types::MoveTargetPoint(here, here);
}
