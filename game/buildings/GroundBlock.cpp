/*
 * Keeps a breakable block whose colliders and renderers are switched together with its active
 * flag. Init sets both, and DestroyBlock counts hits down until it clears them.
 */
#include "game/buildings/GroundBlock.hpp"

#include "platform/physics/Collider.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/scene/GameObject.hpp"

void GroundBlock::Init(bool isActive) {
    _isActive = isActive;
    SwitchParts(isActive);
}

void GroundBlock::DestroyBlock() {
    if (!_isActive) return;
    if (Platform::ParticleSystem* particles = destroyedPS.Get()) particles->Play();
    hitToDestroy -= 1;
    // With the default of 2, the first hit leaves 1 and the block stands; the second reaches 0 and
    // removes it.
    if (hitToDestroy > 0) return;
    _isActive = false;
    SwitchParts(false);
}

Morlun::Types::MoveTargetPoint GroundBlock::GetPosition() const {
    glm::vec3 position = GetTransform().Position();
    return Morlun::Types::MoveTargetPoint(position, position);
}

void GroundBlock::SwitchParts(bool enabled) {
    // Only these components are switched; the object itself stays active.
    for (Platform::Collider* collider : GetGameObject().GetComponents<Platform::Collider>())
        collider->SetEnabled(enabled);
    for (Platform::MeshRenderer* renderer : GetGameObject().GetComponents<Platform::MeshRenderer>())
        renderer->SetEnabled(enabled);
}
