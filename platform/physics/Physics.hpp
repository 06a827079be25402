#pragma once

#include "platform/physics/Collider.hpp"

#include <optional>

namespace Platform {

class Engine;

// Queries against the colliders of the live scene.
struct Physics {
    static constexpr float kInfinity = 1e30f;
    static constexpr int kAllLayers = ~0;

    // The nearest hit among enabled colliders on active objects whose layer is in layerMask.
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity, int layerMask = kAllLayers);
    static std::optional<RaycastHit> Raycast(Engine& engine, const Ray& ray, float maxDistance = kInfinity,
                                             int layerMask = kAllLayers);
};

}  // namespace Platform
