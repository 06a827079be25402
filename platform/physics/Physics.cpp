/*
 * Casts a ray by brute force: every Collider the engine finds is filtered by its object's layer,
 * then asked for its own hit, and the closest answer is kept. The shorter overload only supplies
 * the current engine.
 */
#include "platform/physics/Physics.hpp"

#include "platform/physics/Collider.hpp"
#include "platform/scene/Engine.hpp"

namespace Platform {

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    return Raycast(Engine::Current(), ray, maxDistance, layerMask);
}

std::optional<RaycastHit> Physics::Raycast(Engine& engine, const Ray& ray, float maxDistance, int layerMask) {
    std::optional<RaycastHit> nearest;
    for (Collider* collider : engine.FindObjectsOfType<Collider>()) {
        int layer = collider->GetGameObject().Layer();
        // Layers outside 0 to 31 have no bit in the mask and are never hit. A mask of 5 (bits 0
        // and 2) admits layers 0 and 2 only.
        if (layer < 0 || layer > 31 || !(layerMask & (1 << layer))) continue;
        RaycastHit hit;
        // The search range shrinks to the best hit so far: with a maximum of 100 and a first hit
        // at 12, later colliders are asked only up to 12. On equal distances the collider found
        // first stays.
        float limit = nearest ? nearest->distance : maxDistance;
        if (collider->Raycast(ray, limit, hit) && (!nearest || hit.distance < nearest->distance)) {
            hit.collider = collider;
            nearest = hit;
        }
    }
    return nearest;
}

}  // namespace Platform
