#pragma once

#include "platform/render/MeshData.hpp"

#include <glm/glm.hpp>

#include <functional>
#include <vector>

namespace Platform {

// Builds flat-shaded meshes out of simple parts. Every part is placed through the current
// transform (which must not mirror) and painted with the current colour.
class MeshBuilder {
public:
    explicit MeshBuilder(MeshData& target) : _target(target) {}

    void SetColor(const glm::vec3& color) { _color = color; }
    void SetTransform(const glm::mat4& transform) { _transform = transform; }

    // Skips triangles without area (where a surface of revolution meets its axis).
    void Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c);
    void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d);
    void Box(const glm::vec3& center, const glm::vec3& size);

    // A closed surface of revolution about the Y axis: profile points (radius, height) run from
    // a point on the axis at the bottom to a point on the axis at the top. The optional jitter
    // scales each (ring, segment) point's radius, for irregular shapes such as rocks.
    struct ProfilePoint {
        float radius;
        float y;
    };
    using Jitter = std::function<float(int ring, int segment)>;
    void Revolve(const std::vector<ProfilePoint>& profile, int segments, const Jitter& jitter = nullptr);

    void Cylinder(float radius, float y0, float y1, int segments);
    void Cone(float radius, float y0, float apexY, int segments);
    void Sphere(float radius, int rings, int segments, float yOffset = 0.0f);
    void Capsule(float radius, float height, int rings, int segments);

private:
    MeshData& _target;
    glm::vec3 _color{1.0f};
    glm::mat4 _transform{1.0f};
};

}  // namespace Platform
