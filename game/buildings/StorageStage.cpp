/*
 * Fills a stage's slots from a unit template and turns its lid with one reusable tween.
 * SetOpenState opens at once but closes through a delayed call, and _isOpen stays true until that
 * call runs.
 */
#include "game/buildings/StorageStage.hpp"

#include "game/buildings/ResourcePosition.hpp"
#include "game/resources/BaseResource.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/tween/Tween.hpp"

int StorageStage::Init(bool isActive, int resourceCount, const BaseResource* resourceTemplate) {
    BuildingVisualStage::Init(isActive);
    if (Platform::Transform* lid = upperTtransform.Get()) {
        _lidTween.Kill();
        // Auto-kill is off and the tween starts paused, so TurnLid can retarget and restart it.
        _lidTween = Platform::Tween::LocalRotate(*lid, closeRotation, kLidTurnTime).SetAutoKill(false).Pause();
    }
    int placed = 0;
    for (const auto& slot : resourcePositions) {
        // With 5 slots, 7 units place 5 and return 2. Without a template none is placed and the
        // full count returns.
        if (placed >= resourceCount) break;
        ::ResourcePosition* position = slot.Get();
        if (!position || !resourceTemplate) continue;
        Platform::Transform& at = position->GetTransform();
        BaseResource& unit = Platform::Engine::Current().Instantiate(*resourceTemplate, at.Position(), at.Rotation());
        position->ForceSetResource(unit);
        ++placed;
    }
    return resourceCount - placed;
}

void StorageStage::SetOpenState(bool open) {
    if (!upperTtransform) return;
    // Either request cancels a pending close: opening keeps the lid up, and closing again restarts
    // the wait.
    _closeWait.Kill();
    if (open) {
        // A request during the wait ends here, so a lid that is already up does not turn again.
        if (_isOpen) return;
        _isOpen = true;
        TurnLid(openRotation);
        return;
    }
    if (!_isOpen) return;
    Platform::Ref<StorageStage> self(this);
    _closeWait = Platform::Tween::DelayedCall(
                     timeBeforeClose,
                     [self] {
                         StorageStage* stage = self.Get();
                         if (!stage) return;
                         stage->_isOpen = false;
                         stage->TurnLid(stage->closeRotation);
                     },
                     false)
                     .SetTarget(this);
}

void StorageStage::TurnLid(const glm::vec3& rotation) {
    Platform::Transform* lid = upperTtransform.Get();
    if (!lid) return;
    if (!_lidTween.IsActive())
        _lidTween = Platform::Tween::LocalRotate(*lid, rotation, kLidTurnTime).SetAutoKill(false).Pause();
    // Starting from the current angles lets a lid caught halfway turn back from where it is,
    // without a jump.
    _lidTween.ChangeValues(lid->LocalEulerAngles(), rotation);
    _lidTween.Restart();
}
