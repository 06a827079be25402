/*
 * Runs the fishing spot: it starts full, and its visual moves by moveBy in an endless linear loop
 * that starts over from the beginning each time.
 */
#include "game/resources/world/SeaResource.hpp"

#include "game/people/upgrades/PeoplesUpgradeManager.hpp"
#include "game/types/RandomPositionGetterObject.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/tween/Tween.hpp"

using namespace Platform;

bool SeaResource::HasResource() const {
    // Asked afresh on each call, so unlocking fishing takes effect without any notice to this
    // source.
    return PeoplesUpgradeManager::CanFishing();
}

void SeaResource::OnInit(int& currentCapacity) {
    currentCapacity = _maxCapacity();
    if (auto* positions = randomPositionCreator.Get()) positions->Init();
    Transform* swimmer = visual.Get();
    // A zero move would make a speed-based loop of no length.
    if (swimmer && speed > 0 && glm::dot(moveBy, moveBy) > 0)
        Tween::MoveBy(*swimmer, moveBy, speed).SetSpeedBased().SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
}
