#pragma once

#include "game/types/MoveTargetPoint.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"

namespace Platform {
class ParticleSystem;
}  // namespace Platform

// A block covering a building site that has never been built; workers break it with a few hits
// before the first construction. Its collider and renderer (on the same object) follow IsActive.
//
// Scene settings: "hitToDestroy" (default 2), "destroyedPS" (a ParticleSystem).
class GroundBlock final : public Platform::ComponentBase<GroundBlock> {
public:
    int hitToDestroy = 2;
    Platform::Ref<Platform::ParticleSystem> destroyedPS;

    template <typename V>
    void Fields(V& v) {
        v("hitToDestroy", hitToDestroy);
        v("destroyedPS", destroyedPS);
    }

    void Init(bool isActive);
    // One hit by a worker; the last one takes the block away. Hits on a broken block do nothing.
    void DestroyBlock();
    // Walk to the block and face it.
    Morlun::Types::MoveTargetPoint GetPosition() const;
    bool IsActive() const { return _isActive; }

private:
    void SwitchParts(bool enabled);

    bool _isActive = false;
};
