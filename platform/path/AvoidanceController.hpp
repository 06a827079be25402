#pragma once

#include "platform/scene/Component.hpp"

#include <glm/glm.hpp>

#include <cstdint>

namespace Platform {

enum class MovementPlane { XZ, XY };
constexpr EnumName<MovementPlane> kMovementPlaneNames[] = {{"XZ", MovementPlane::XZ}, {"XY", MovementPlane::XY}};
constexpr const auto& EnumNames(MovementPlane) {
    return kMovementPlaneNames;
}

// Local avoidance for one walking character. Each frame its owner sets a target with a desired
// and a maximum speed, then asks for the movement delta of the frame: the displacement toward
// the target, bent so that nearby characters pass each other without touching (optimal
// reciprocal collision avoidance: each agent takes half of the avoiding against agents that
// avoid too, and all of it against one that stands or is not driven this frame).
//
// Scene settings: "radius" (0.5), "neighbourDist" (how far others are looked at, 5),
// "maxNeighbours" (10), "timeHorizon" (seconds ahead that collisions are avoided, 2),
// "plane" ("XZ", the default, or "XY").
class AvoidanceController final : public ComponentBase<AvoidanceController> {
public:
    float radius = 0.5f;
    float neighbourDist = 5.0f;
    int maxNeighbours = 10;
    float timeHorizon = 2.0f;
    MovementPlane plane = MovementPlane::XZ;

    template <typename V>
    void Fields(V& v) {
        v("radius", radius, Positive());
        v("neighbourDist", neighbourDist, Positive());
        v("maxNeighbours", maxNeighbours, NotNegative());
        v("timeHorizon", timeHorizon, Positive());
        v("plane", plane);
    }

    void OnEnable() override;
    void OnDisable() override;

    void SetTarget(const glm::vec3& point, float desiredSpeed, float maxSpeed);
    // This frame's displacement, in 3D with no component out of the movement plane.
    glm::vec3 CalculateMovementDelta(float deltaTime);
    glm::vec3 CalculateMovementDelta(const glm::vec3& position, float deltaTime);

    glm::vec2 To2D(const glm::vec3& v) const {
        return plane == MovementPlane::XZ ? glm::vec2(v.x, v.z) : glm::vec2(v.x, v.y);
    }
    glm::vec3 To3D(const glm::vec2& p, float elevation) const {
        return plane == MovementPlane::XZ ? glm::vec3(p.x, elevation, p.y) : glm::vec3(p.x, p.y, elevation);
    }
    MovementPlane Plane() const { return plane; }

    // The velocity it moved at, in the plane: what the others avoid.
    glm::vec2 Velocity() const { return _velocity; }
    // Avoids others this frame (it asked for a delta in this or the previous frame with a
    // desired speed above 0), so the others share the avoiding with it.
    bool IsSteering(uint64_t frame) const { return _steering && _lastFrame + 1 >= frame; }

private:
    friend class AvoidanceSimulator;

    glm::vec2 _target{0.0f};
    float _desiredSpeed = 0;
    float _maxSpeed = 0;
    glm::vec2 _velocity{0.0f};
    glm::vec2 _lastPosition{0.0f};
    uint64_t _lastFrame = 0;
    bool _hasLast = false;
    bool _steering = false;
    int _slot = -1;
};

}  // namespace Platform
