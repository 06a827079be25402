#pragma once

#include "platform/physics/Ray.hpp"
#include "platform/scene/Component.hpp"

#include <glm/glm.hpp>

namespace Platform {

class Collider;

// Where a ray met a collider.
struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
};

// A shape that rays (taps) can hit. Shapes are given in the object's local space and follow its
// transform: position, rotation and scale. A disabled collider, or one on an inactive object, is
// never hit.
class Collider : public Component {
public:
    glm::vec3 center{0.0f};
    template <typename V>
    void Fields(V& v) {
        EnabledField(v);
        v("center", center);
    }

    // The nearest entry point of the ray within maxDistance, or false.
    virtual bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;
};

class SphereCollider final : public ComponentBase<SphereCollider, Collider> {
public:
    float radius = 0.5f;
    template <typename V>
    void Fields(V& v) {
        Collider::Fields(v);
        v("radius", radius, NotNegative());
    }

    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
};

class BoxCollider final : public ComponentBase<BoxCollider, Collider> {
public:
    glm::vec3 size{1.0f};
    template <typename V>
    void Fields(V& v) {
        Collider::Fields(v);
        v("size", size);
    }

    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
};

// A cylinder with half-sphere ends along one local axis; height is end to end, caps included.
class CapsuleCollider final : public ComponentBase<CapsuleCollider, Collider> {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // 0 = X, 1 = Y, 2 = Z
    template <typename V>
    void Fields(V& v) {
        Collider::Fields(v);
        v("radius", radius);
        v("height", height);
        v("direction", direction);
        v.Check(radius >= 0 && height >= 0, "radius and height must not be negative");
        v.Check(direction >= 0 && direction <= 2, "direction must be 0 (X), 1 (Y) or 2 (Z)");
    }

    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
};

}  // namespace Platform
